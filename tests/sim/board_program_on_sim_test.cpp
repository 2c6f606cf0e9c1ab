// Programs for the chip on harnox-sim as a user runs them: SCI1 on
// --console, read and typed into by a terminal's side, and harnox stepping
// and stopping at a breakpoint inside the real-time interrupt's handler.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "tests/cli/harnox_run.h"
#include "tests/sim/board_program.h"
#include "tests/sim/sim_process.h"

namespace {
// A terminal program's side of the console: raw, read with a limit that
// only catches a hang.
class ConsoleTerminal {
public:
    explicit ConsoleTerminal(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        termios settings{};
        if (fd_ >= 0 && ::tcgetattr(fd_, &settings) == 0) {
            ::cfmakeraw(&settings);
            ::tcsetattr(fd_, TCSANOW, &settings);
        }
    }
    ~ConsoleTerminal()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    bool opened() const { return fd_ >= 0; }
    void type(const std::string& text) { EXPECT_EQ(::write(fd_, text.data(), text.size()), ssize_t(text.size())); }
    std::string read(size_t count)
    {
        std::string text;
        pollfd watched{fd_, POLLIN, 0};
        while (text.size() < count && ::poll(&watched, 1, 20000) > 0) {
            char bytes[64];
            const ssize_t n = ::read(fd_, bytes, sizeof bytes);
            if (n <= 0) break;
            text.append(bytes, static_cast<size_t>(n));
        }
        return text;
    }

private:
    int fd_;
};

const Bytes Running = {0xE0, 0x01, 0x3E};

std::string consolePath()
{
    char name[] = "/tmp/harnox-console-XXXXXX";
    return std::string(::mkdtemp(name)) + "/console";
}

const BoardProgram& consoleProgram()
{
    static const BoardProgram program(ConsoleProgramSource);
    return program;
}
} // namespace

TEST(BoardProgramOnSim, HelloOnTheConsoleAtTheLinesPaceThenTypedBytesEchoed)
{
    ASSERT_TRUE(consoleProgram().built()) << consoleProgram().log();
    // Five frames of ten bits at 9645 baud.
    const auto lineTime = std::chrono::microseconds(5 * 10 * 1000000 / 9645);
    for (const bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "paced" : "as fast as it goes");
        const std::string console = consolePath();
        std::vector<std::string> arguments = {"--image", consoleProgram().srecords(), "--console", console};
        if (paced) arguments.push_back("--paced");
        SimProcess sim(arguments);
        ASSERT_TRUE(sim.started());
        ConsoleTerminal terminal(console);
        ASSERT_TRUE(terminal.opened()) << console;

        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(hexText(sim.exchange({0xB1}, 3)), hexText(Running));
        EXPECT_EQ(terminal.read(5), "hello");
        // Paced, the line's own time is the least it can take.
        if (paced) {
            EXPECT_GE(std::chrono::steady_clock::now() - start, lineTime);
        }

        terminal.type("typed");
        EXPECT_EQ(terminal.read(5), "typed");
        sim.stop();
        ::rmdir(console.substr(0, console.rfind('/')).c_str());
    }
}

TEST(BoardProgramOnSim, WhatTheProgramSentBeforeItStoppedReachesTheConsole)
{
    const BoardProgram program("start:\tlds #0x3F00\n"
                               "\tmovb #0, 0x00D0\n"
                               "\tmovb #81, 0x00D1\n"
                               "\tmovb #0x08, 0x00D3\n"
                               "\tmovb #0x21, 0x00D7\n"
                               "sent:\tbrclr 0x00D4, #0x40, sent\n"
                               "\tbgnd\n" +
                               vectorTable({{0xF7FE, "start"}}));
    ASSERT_TRUE(program.built()) << program.log();
    const std::string console = consolePath();
    SimProcess sim({"--image", program.srecords(), "--console", console});
    ASSERT_TRUE(sim.started());
    ConsoleTerminal terminal(console);
    ASSERT_TRUE(terminal.opened()) << console;
    EXPECT_EQ(hexText(sim.exchange({0xB1}, 6)), "E0 01 3E E0 08 3E") << "run, then the stop at BGND";
    EXPECT_EQ(terminal.read(1), "!");
    sim.stop();
    ::rmdir(console.substr(0, console.rfind('/')).c_str());
}

TEST(BoardProgramOnSim, WhatTheProgramSendsWithNoTerminalOnTheConsoleGoesNowhere)
{
    // SCI1 at its fastest (SBR 1), sending for ever; Y counts 64 KiB sent.
    const BoardProgram program("start:\tlds #0x3F00\n"
                               "\tmovb #0, 0x00D0\n"
                               "\tmovb #1, 0x00D1\n"
                               "\tmovb #0x08, 0x00D3\n"
                               "send:\tbrclr 0x00D4, #0x80, send\n"
                               "\tstaa 0x00D7\n"
                               "\tinx\n"
                               "\tbne send\n"
                               "\tiny\n"
                               "\tbra send\n" +
                               vectorTable({{0xF7FE, "start"}}));
    ASSERT_TRUE(program.built()) << program.log();
    const std::string console = consolePath();
    SimProcess sim({"--image", program.srecords(), "--console", console});
    ASSERT_TRUE(sim.started());
    // A board that waited for a reader would send a pass's bytes a second
    // and take minutes; the limit only catches that.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool sentMuch = false;
    while (!sentMuch && std::chrono::steady_clock::now() < limit) {
        ASSERT_EQ(hexText(sim.exchange({0xB1}, 3)), hexText(Running));
        ASSERT_EQ(hexText(sim.exchange({0xB3}, 3)), "E0 02 3E");
        const Bytes block = sim.exchange({0xA9}, 14);
        ASSERT_EQ(block.size(), 14u);
        sentMuch = (block[4] << 8 | block[5]) >= 2;
    }
    EXPECT_TRUE(sentMuch);
    sim.stop();
    ::rmdir(console.substr(0, console.rfind('/')).c_str());
}

namespace {
// The processor time a process has used, from /proc.
double cpuSecondsOf(int pid)
{
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (file == nullptr) return -1;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // The fields after the command's closing parenthesis: utime and stime are
    // the 12th and 13th.
    const char* fields = read ? std::strrchr(line, ')') : nullptr;
    unsigned long user = 0;
    unsigned long system = 0;
    if (fields == nullptr ||
        std::sscanf(fields + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2) {
        return -1;
    }
    return double(user + system) / double(::sysconf(_SC_CLK_TCK));
}
} // namespace

TEST(BoardProgramOnSim, PacedTheProgramKeepsRealTimeAndItsIdleLoopSleeps)
{
    // A star on the console every 100 real-time interrupts of 3.2768 ms.
    const BoardProgram program("start:\tlds #0x3F00\n"
                               "\tmovb #0, 0x00D0\n"
                               "\tmovb #81, 0x00D1\n"
                               "\tmovb #0x08, 0x00D3\n"
                               "\tmovb #100, 0x2000\n"
                               "\tmovb #0x49, 0x003B\n"
                               "\tbset 0x0038, #0x80\n"
                               "\tcli\n"
                               "idle:\twai\n"
                               "\tbra idle\n"
                               "tick:\tmovb #0x80, 0x0037\n"
                               "\tdec 0x2000\n"
                               "\tbne done\n"
                               "\tmovb #100, 0x2000\n"
                               "\tmovb #0x2A, 0x00D7\n"
                               "done:\trti\n" +
                               vectorTable({{0xF7F0, "tick"}, {0xF7FE, "start"}}));
    ASSERT_TRUE(program.built()) << program.log();
    const std::string console = consolePath();
    SimProcess sim({"--image", program.srecords(), "--console", console, "--paced"});
    ASSERT_TRUE(sim.started());
    ConsoleTerminal terminal(console);
    ASSERT_TRUE(terminal.opened()) << console;

    const auto start = std::chrono::steady_clock::now();
    const double cpuAtStart = cpuSecondsOf(sim.pid());
    EXPECT_EQ(hexText(sim.exchange({0xB1}, 3)), hexText(Running));
    EXPECT_EQ(terminal.read(3), "***");
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed.count(), 3 * 100 * 0.0032768);
    // A board that spun through the waits would use about all of it.
    EXPECT_LT(cpuSecondsOf(sim.pid()) - cpuAtStart, 0.3);
    sim.stop();
    ::rmdir(console.substr(0, console.rfind('/')).c_str());
}

namespace {
// The real-time interrupt every 1024 OSCCLK ticks (41 us), an idle loop in
// WAI.
const char* const tickingSource = "start:\tlds #0x3F00\n"
                                  "\tmovb #0x10, 0x003B\n"
                                  "\tbset 0x0038, #0x80\n"
                                  "\tcli\n"
                                  "idle:\twai\n"
                                  "\tbra idle\n"
                                  "tick:\tmovb #0x80, 0x0037\n"
                                  "\tldx 0x2000\n"
                                  "\tinx\n"
                                  "\tstx 0x2000\n"
                                  "\trti\n";

std::string hex4(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}
} // namespace

TEST(BoardProgramOnSim, HarnoxStopsAtABreakpointInTheRealTimeInterruptsHandlerAndStepsThroughIt)
{
    const BoardProgram program(std::string(tickingSource) + vectorTable({{0xF7F0, "tick"}, {0xF7FE, "start"}}));
    ASSERT_TRUE(program.built()) << program.log();
    SimProcess sim({"--image", program.srecords()});
    ASSERT_TRUE(sim.started());
    sim.closeTerminal();
    const auto harnox = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--port", sim.devicePath(), "--quiet", "--symbols", program.elf()});
        const HarnoxRun run = runHarnox(arguments);
        EXPECT_EQ(run.status, 0) << arguments[0] << "\n" << run.err;
        return run.out;
    };
    const std::string tick = hex4(program.at("tick"));
    EXPECT_EQ(harnox({"breakpoint", "tick"}), "breakpoint at " + tick + " <tick>\n");
    EXPECT_EQ(harnox({"run"}), "running\n");
    const std::string stopped = harnox({"regs"});
    EXPECT_NE(stopped.find("PC  = 0x[00]" + tick + "\n"), std::string::npos) << stopped;
    EXPECT_NE(stopped.find(" I "), std::string::npos) << "I set by the entry\n" << stopped;

    // Through the handler: the flag cleared, the count, RTI back to the idle loop.
    const std::string steps = harnox({"step", "5"});
    EXPECT_NE(steps.find("tick+5  board.s:8  ldx 0x2000"), std::string::npos) << steps;
    EXPECT_NE(steps.find("tick+C  board.s:11  rti"), std::string::npos) << steps;
    const std::string back = harnox({"regs"});
    EXPECT_NE(back.find("PC  = 0x[00]" + hex4(program.at("idle") + 1) + "\n"), std::string::npos) << back;
    EXPECT_EQ(harnox({"dump", "2000", "2"}).substr(0, 11), "2000  00 01");

    // Run again: the next tick stops there once more.
    EXPECT_EQ(harnox({"run"}), "running\n");
    EXPECT_NE(harnox({"regs"}).find("PC  = 0x[00]" + tick + "\n"), std::string::npos);
}
