// harnox-sim with --adapter-latency, and the monitor's largest block read,
// through its pseudo-terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "tests/sim/sim_process.h"

namespace {
const Bytes Done = {0xE0, 0x00, 0x3E};

// The CPU time the process has used so far, from /proc.
double cpuSeconds(int pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the command's name in parentheses; utime and stime are the 12th and 13th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 0; i < 11; ++i) fields >> field;
    long user = 0;
    long system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// 256 bytes written with A8 (count byte FF) come back whole from A7 with
// count byte FF, the tail after them, however the bytes travel.
TEST(AdapterOnSim, TheLargestBlockReadsBackWhole)
{
    const std::vector<std::vector<std::string>> boards = {
        {}, {"--adapter-latency", "5"}, {"--paced", "--adapter-latency", "5"}, {"--paced", "--adapter-latency", "1"}};
    Bytes write = {0xA8, 0x21, 0x80, 0xFF};
    Bytes expected;
    for (int i = 0; i < 256; ++i) {
        write.push_back(static_cast<uint8_t>(i * 7 + 3));
        expected.push_back(static_cast<uint8_t>(i * 7 + 3));
    }
    for (const uint8_t byte : Done) expected.push_back(byte);
    for (const auto& arguments : boards) {
        SCOPED_TRACE(arguments.empty() ? "no options" : arguments.back());
        SimProcess sim(arguments);
        ASSERT_TRUE(sim.started()) << simBinaryPath();
        EXPECT_EQ(hexText(sim.exchange({0x0D}, 3)), "E0 0C 3E");
        EXPECT_EQ(hexText(sim.exchange(write, 3)), hexText(Done));
        EXPECT_EQ(hexText(sim.exchange({0xA7, 0x21, 0x80, 0xFF}, expected.size())), hexText(expected));
    }
}

// Each tail is held for the latency after it left the line, and the board
// sleeps meanwhile: a loop that spun would use all of the held time.
TEST(AdapterOnSim, ShortRepliesAreHeldForTheLatencyWhileTheBoardSleeps)
{
    constexpr int Replies = 8;
    constexpr auto Latency = std::chrono::milliseconds(255);
    SimProcess sim({"--adapter-latency", "255"});
    ASSERT_TRUE(sim.started()) << simBinaryPath();
    const double cpuBefore = cpuSeconds(sim.pid());
    for (int i = 0; i < Replies; ++i) {
        const auto sent = std::chrono::steady_clock::now();
        sim.send({0x0D});
        EXPECT_EQ(sim.receive(3, 20000).size(), 3u);
        EXPECT_GE(std::chrono::steady_clock::now() - sent, Latency);
    }
    EXPECT_LT(cpuSeconds(sim.pid()) - cpuBefore, 0.25 * Replies * 0.255);
}

TEST(AdapterOnSim, TheLatencyIsOneTo255Milliseconds)
{
    for (const char* refused : {"0", "256", "16ms", "", "-1"}) {
        EXPECT_EQ(runSimToEnd({"--adapter-latency", refused}), 2) << refused;
    }
    EXPECT_EQ(runSimToEnd({"--adapter-latency"}), 2);
}
} // namespace
