// harnox.exe's command line under Wine against the Linux harnox-sim, through
// a Wine COM port on the board's pseudo-terminal: every job prints what the
// Linux build prints and ends with the same status.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/sim/sim_process.h"
#include "tests/support/line_peer.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/wine_programs.h"

namespace {
using Arguments = std::vector<std::string>;

const std::string demo = demoImagePath();

// The board's name in the messages, the same for both builds.
std::string withPortNamed(std::string text, const std::string& port)
{
    for (size_t at = text.find(port); at != std::string::npos; at = text.find(port, at)) text.replace(at, port.size(), "PORT");
    return text;
}

// Jobs one after another on one board, started with `sim`.
struct Session {
    const char* what;
    Arguments sim;
    std::vector<Arguments> jobs;
};

// What each job of a session gave: the Linux build with --port on the
// pseudo-terminal, or harnox.exe with --port COM9.
std::vector<HarnoxRun> runSession(const Session& session, bool onWine, const std::string& folder)
{
    SimProcess board(session.sim);
    board.closeTerminal();
    if (onWine) pointComNineAt(board.devicePath());
    std::vector<HarnoxRun> runs;
    for (Arguments job : session.jobs) {
        // disasm needs no board and takes none of its options.
        if (job[0] != "disasm") job.insert(job.end(), {"--port", onWine ? "COM9" : board.devicePath(), "--quiet"});
        HarnoxRun run = onWine ? runOnWine(job, folder) : runHarnox(job, folder);
        const std::string port = onWine ? "COM9" : board.devicePath();
        run.out = withPortNamed(run.out, port);
        run.err = withPortNamed(run.err, port);
        runs.push_back(run);
    }
    return runs;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(CommandLineOnWine, EveryJobAsOnLinux)
{
    const Session sessions[] = {
        {"program, verify and read back", {}, {{"program", demo}, {"dump", "4093", "21"}, {"part-id"}}},
        {"program without erase or verify", {}, {{"program", demo, "--no-erase", "--no-verify"}}},
        {"by the board's checksums",
         {},
         {{"program", demo, "--work-area", "3000"},
          {"program", demo, "--work-area", "3000"},
          {"verify", demo, "--work-area", "3000"}}},
        {"erase each way", {}, {{"erase"}, {"erase", "--parameter-block"}, {"erase", "--all"}}},
        {"memory", {}, {{"write", "2000", "0x48"}, {"bank", "3D"}, {"dump", "2000", "4"}, {"dump", "30", "1"}}},
        {"flash pages",
         {},
         {{"write", "3D:8001", "5A"},
          {"dump", "3D:8000", "4"},
          {"read", "pages.s19", "--page", "3D"},
          {"verify", "pages.s19"},
          {"program", "--parameter-block", "--no-erase", "pages.s19"},
          {"dump", "30", "1"}}},
        {"debugging the demo",
         {"--image", demo},
         {{"reset"}, {"regs"}, {"list"}, {"step", "3"}, {"breakpoint", "40B2"}, {"run"}, {"halt"}, {"halt"}}},
        {"stepping the demo",
         {"--image", demo},
         {{"reset"}, {"next", "6"}, {"until", "40B2", "--watch", "2002"}, {"next", "2", "--watch", "2000:1"}}},
        {"the demo's debug module",
         {"--image", demo},
         {{"reset"},
          {"breakpoint", "40B2", "40A4", "4093"},
          {"run", "--wait"},
          {"breakpoint", "--clear"},
          {"watchpoint", "2002"},
          {"continue", "--watch", "2002"},
          {"breakpoint", "--list"},
          {"watchpoint", "--clear"}}},
        {"an error tail", {"--fault", "error:A9"}, {{"regs", "--timeout", "0.5"}}},
        {"a refused write", {}, {{"write", "8000", "55"}}},
        {"an erase error", {"--fault", "error:B8=E5"}, {{"erase", "--parameter-block"}}},
        {"a board that falls silent", {"--fault", "silence:80"}, {{"dump", "2000", "--timeout", "0.5"}}},
        {"usage errors", {}, {{"dump", "20G0"}, {"write", "2000", "100"}, {"frobnicate"}}},
    };
    for (const Session& session : sessions) {
        TempDir linuxFolder{"harnox-linux"};
        TempDir wineFolder{"harnox-wine"};
        const std::vector<HarnoxRun> linux = runSession(session, false, linuxFolder.path().string());
        const std::vector<HarnoxRun> wine = runSession(session, true, wineFolder.path().string());
        for (size_t i = 0; i < session.jobs.size(); ++i) {
            const std::string job = std::string(session.what) + ": " + session.jobs[i][0];
            EXPECT_EQ(wine[i].status, linux[i].status) << job << "\n" << wine[i].err;
            EXPECT_EQ(wine[i].out, linux[i].out) << job;
            EXPECT_EQ(wine[i].err, linux[i].err) << job;
        }
    }
}

TEST(CommandLineOnWine, UploadsAndDisassemblesAsOnLinux)
{
    const Session upload{"upload", {}, {{"upload", "Monitor.bin"}, {"disasm", "Monitor.bin", "--base", "F800"}}};
    TempDir linuxFolder{"harnox-linux"};
    TempDir wineFolder{"harnox-wine"};
    const std::vector<HarnoxRun> linux = runSession(upload, false, linuxFolder.path().string());
    const std::vector<HarnoxRun> wine = runSession(upload, true, wineFolder.path().string());
    for (size_t i = 0; i < upload.jobs.size(); ++i) {
        EXPECT_EQ(wine[i].status, 0) << wine[i].err;
        EXPECT_EQ(wine[i].out, linux[i].out);
    }
    EXPECT_EQ(readFile(wineFolder.path() / "Monitor.bin"), readFile(linuxFolder.path() / "Monitor.bin"));
}

TEST(CommandLineOnWine, ProgressIsATenthALineWhenNotOnAConsole)
{
    SimProcess board;
    board.closeTerminal();
    pointComNineAt(board.devicePath());
    const HarnoxRun run = runOnWine({"program", demo, "--port", "COM9"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Each step of the job is a line: the demo's code and then its reset
    // vector, programmed and read back.
    EXPECT_NE(run.err.find("programming: 98% (195 of 197 bytes)\nprogramming: 100% (197 of 197 bytes)\n"
                           "verifying: 98% (195 of 197 bytes)\nverifying: 100% (197 of 197 bytes)\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
}

// harnox-sim.exe keeps its board between debuggers: each job opens its pipe
// and closes it again.
TEST(CommandLineOnWine, HarnoxSimExeServesOneJobAfterAnother)
{
    WineSimulator board;
    ASSERT_EQ(board.pipeName().find("\\\\.\\pipe\\harnox-sim-"), 0u) << board.pipeName();
    EXPECT_EQ(runOnWine({"write", "2000", "48", "--port", board.pipeName()}).status, 0);
    EXPECT_EQ(runOnWine({"write", "2001", "69", "--port", board.pipeName()}).status, 0);
    const HarnoxRun dump = runOnWine({"dump", "2000", "2", "--port", board.pipeName()});
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out, "2000  48 69                                            Hi\n");
}

TEST(CommandLineOnWine, AMissingPortIsAUsageError)
{
    ComOneWithoutDevice missing;
    const HarnoxRun run = runOnWine({"regs", "--port", "COM1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("harnox: COM1: cannot open: "), std::string::npos) << run.err;
}

// The monitor played byte for byte, with an image that holds every byte
// value, among them LF (0A), CR (0D) and Ctrl-Z (1A): the file gets each of
// them as it came, at its place.
TEST(CommandLineOnWine, AnUploadKeepsEveryByteAsItCame)
{
    std::string image;
    for (unsigned a = 0xF800; a <= 0xFFFF; ++a) image += static_cast<char>(a ^ (a >> 8));
    ASSERT_NE(image.find('\x0A'), std::string::npos);
    ASSERT_NE(image.find('\x1A'), std::string::npos);

    LinePeer monitor;
    pointComNineAt(monitor.devicePath());
    std::atomic<bool> done{false};
    std::thread answering([&] {
        const Bytes tail = hexBytes("E0 00 3E");
        while (!done) {
            const Bytes command = monitor.receive(1, 200);
            if (command.empty()) continue;
            if (command[0] == 0x0D) monitor.send(tail);
            // The page register, which a job reads to know the line is in step.
            if (command[0] == 0xA1 && monitor.receive(2).size() == 2) monitor.send(hexBytes("3F E0 00 3E"));
            if (command[0] != 0xA7) continue;
            const Bytes read = monitor.receive(3);
            if (read.size() != 3) continue;
            const size_t offset = (read[0] << 8 | read[1]) - 0xF800u;
            Bytes reply(image.begin() + static_cast<long>(offset), image.begin() + static_cast<long>(offset + read[2] + 1));
            reply.insert(reply.end(), tail.begin(), tail.end());
            monitor.send(reply);
        }
    });
    TempDir folder{"harnox-wine"};
    const HarnoxRun run = runOnWine({"upload", "--port", "COM9", "--quiet"}, folder.path().string());
    done = true;
    answering.join();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(folder.path() / "Monitor.bin"), image);
}
} // namespace
