// Jobs cut short on a bench: a signal in the middle of a flash job, the
// board gone from under a job, and the next job after either. harnox and
// harnox-sim --paced run as a user runs them; the tests act on what harnox
// prints, never after a fixed pause.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/exit_status.h"
#include "cli/job.h"
#include "cli/target_jobs.h"
#include "link/serial_link.h"
#include "tests/cli/harnox_run.h"
#include "tests/sim/sim_process.h"
#include "tests/support/line_peer.h"
#include "tests/support/temp_dir.h"

namespace {
using Arguments = std::vector<std::string>;
namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> folderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// 16 KiB at 4000, made by objcopy: some 1.6 s of programming on a paced board.
std::string programImage(const fs::path& folder)
{
    std::string data(0x4000, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    std::ofstream(folder / "data.bin", std::ios::binary) << data;
    const std::string command = "cd '" + folder.string() +
                                "' && m68hc11-objcopy -I binary -O srec --change-addresses 0x4000 data.bin image.s19";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return (folder / "image.s19").string();
}

Arguments onPort(Arguments arguments, const std::string& port)
{
    arguments.insert(arguments.end(), {"--port", port});
    return arguments;
}

// The registers right after a cut-short job read as a second read has them.
void expectRegistersInStep(const std::string& port)
{
    const HarnoxRun first = runHarnox(onPort({"regs"}, port));
    const HarnoxRun second = runHarnox(onPort({"regs"}, port));
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("SP  = 0x"), std::string::npos) << first.out;
    EXPECT_EQ(first.out, second.out);
}

TEST(JobsCutShort, ASignalEndsAFlashJobWithWhatItLeft)
{
    TempDir folder;
    const std::string image = programImage(folder.path());
    const std::string programmed =
        "interrupted while programming: [0-9]+ of 16384 bytes written; the board's flash is now partly written\n";
    const std::string erased = "interrupted while erasing page 3E; the board's flash is now partly erased\n";
    const struct {
        Arguments command;
        std::string midway; // what harnox prints once the job is well under way
        int signal;
        std::string said;   // a pattern of standard error, before "harnox: interrupted"
    } cases[] = {
        {{"upload"}, "(700 of 2048 bytes)", SIGINT, "^uploading: 14%"},
        {{"upload"}, "(700 of 2048 bytes)", SIGTERM, "^uploading: 14%"},
        {{"program", image, "--no-erase"}, "programming: 20%", SIGINT, programmed},
        {{"program", image, "--no-erase"}, "programming: 20%", SIGTERM, programmed},
        {{"erase"}, "erasing page 3E", SIGINT, "^erasing page 3C\nerasing page 3E\nharnox: .*: " + erased},
        {{"erase"}, "erasing page 3E", SIGTERM, erased},
        {{"erase"}, "erasing page 3E", SIGHUP, erased},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command[0] + " and signal " + std::to_string(c.signal));
        SimProcess board({"--paced"});
        board.closeTerminal();
        const fs::path work = folder.path() / ("run" + std::to_string(&c - cases));
        fs::create_directory(work);
        std::ofstream(work / "Monitor.bin", std::ios::binary) << "the old copy";

        RunningHarnox job(onPort(c.command, board.devicePath()), work.string());
        ASSERT_TRUE(job.waitFor(c.midway));
        job.signal(c.signal);
        const HarnoxRun run = job.finish();
        EXPECT_EQ(run.status, exitStatusOfInterruption(c.signal)) << run.err;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.said))) << run.err;
        EXPECT_EQ(run.err.substr(run.err.size() - 20), "harnox: interrupted\n") << run.err;
        EXPECT_EQ(run.out, "");
        // An upload removed its temporary file and kept the old one.
        EXPECT_EQ(folderNames(work), std::vector<std::string>{"Monitor.bin"});
        EXPECT_EQ(readFile(work / "Monitor.bin"), "the old copy");
        expectRegistersInStep(board.devicePath());
    }
}

// An interrupted read sends nothing more, so the page it was reading stays
// selected: the job names it and the page it found, and the board holds the
// page named.
TEST(JobsCutShort, AnInterruptedReadNamesThePageItLeftSelected)
{
    SimProcess board({"--paced"});
    board.closeTerminal();
    const std::string port = board.devicePath();
    ASSERT_EQ(runHarnox(onPort({"bank", "3E"}, port)).status, 0);
    TempDir folder;
    RunningHarnox job(onPort({"read", "backup.s19", "--page", "3C", "--page", "3D"}, port), folder.path().string());
    ASSERT_TRUE(job.waitFor("reading: 20%"));
    job.signal(SIGINT);
    const HarnoxRun run = job.finish();
    EXPECT_EQ(run.status, exitStatusOfInterruption(SIGINT)) << run.err;
    std::smatch left;
    ASSERT_TRUE(std::regex_search(
        run.err, left, std::regex(": the page register is left at (3C|3D), not put back to 3E\nharnox: interrupted\n$")))
        << run.err;
    const HarnoxRun page = runHarnox(onPort({"dump", "0030", "1"}, port));
    EXPECT_EQ(page.out.substr(0, 8), "0030  " + left[1].str()) << page.out;
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{});
}

// The monitor's side of one frame: it came as `frame`, and `reply` answers it.
void exchange(LinePeer& peer, const std::string& frame, const char* reply)
{
    EXPECT_EQ(hexString(peer.receive(hexBytes(frame.c_str()).size(), 10000)), frame);
    peer.send(hexBytes(reply));
}

// harnox until 4016 from 4006 on a scripted monitor whose user breakpoint is
// armed at 4009, up to the run with the sequence's breakpoint armed.
void answerUntilTheRun(LinePeer& peer)
{
    const char* done = "E0 00 3E";
    exchange(peer, "0D", done);
    exchange(peer, "A1 00 30", "3C E0 00 3E");
    exchange(peer, "A9", "3F 80 40 06 00 00 00 00 00 00 D0 E0 00 3E");
    exchange(peer, "A1 00 30", "3C E0 00 3E");
    exchange(peer, "A1 40 06", "16 E0 00 3E");
    exchange(peer, "A1 40 07", "40 E0 00 3E");
    exchange(peer, "A1 40 08", "1E E0 00 3E");
    exchange(peer, "A7 00 20 0F", "E0 00 00 00 00 00 40 09 0C 00 00 00 00 00 00 00 E0 00 3E");
    exchange(peer, "A4 00 28 9C 00", done);
    exchange(peer, "A4 00 2B 40 16", done);
    exchange(peer, "A4 00 2E 40 16", done);
    exchange(peer, "B1", "E0 01 3E");
}

// A signal while `until` runs with the sequence's breakpoint armed: the run
// is halted and the user's breakpoint written back before the job ends. A
// board that does not answer the halt leaves the sequence's armed, and the
// job says where.
TEST(JobsCutShort, ASignalDuringARunToPutsTheUsersBreakpointBack)
{
    {
        LinePeer peer;
        RunningHarnox job({"until", "4016", "--port", peer.devicePath()});
        answerUntilTheRun(peer);
        job.signal(SIGINT);
        exchange(peer, "B3", "E0 02 3E");
        exchange(peer, "A9", "3F 7E 40 38 00 00 00 00 00 00 D0 E0 00 3E");
        exchange(peer, "A1 00 30", "3C E0 00 3E");
        exchange(peer, "A1 40 38", "20 E0 00 3E");
        exchange(peer, "A1 40 39", "FE E0 00 3E");
        for (const char* frame : {"A4 00 28 0C 00", "A4 00 2B 00 00", "A4 00 2E 00 00"}) exchange(peer, frame, "E0 00 3E");
        const HarnoxRun run = job.finish();
        EXPECT_EQ(run.status, exitStatusOfInterruption(SIGINT)) << run.err;
        EXPECT_EQ(run.err, "harnox: " + peer.devicePath() +
                               ": stopped at 4038; the breakpoint is put back as it was\nharnox: interrupted\n");
    }
    {
        LinePeer peer;
        RunningHarnox job({"until", "4016", "--port", peer.devicePath(), "--timeout", "2"});
        answerUntilTheRun(peer);
        job.signal(SIGINT);
        EXPECT_EQ(hexString(peer.receive(1, 10000)), "B3");
        const HarnoxRun run = job.finish();
        EXPECT_EQ(run.status, exitStatusOfInterruption(SIGINT)) << run.err;
        const std::string board = "harnox: " + peer.devicePath() + ": ";
        // The run's own answer may come before the halt, be read after it, or
        // be in part when the signal came.
        EXPECT_TRUE(std::regex_match(run.err, std::regex(board + "no answer for 2 s while waiting for the end of the "
                                                                 "interrupted step \\([0-3] bytes came\\)\n" +
                                                         board + "the breakpoint is left armed at 4016, where the "
                                                                 "step put it on comparator A; yours are as they were\n"
                                                                 "harnox: interrupted\n")))
            << run.err;
    }
}

// The board killed under a job: the job ends at once with the reason, having
// slept rather than spun (its processor time), whatever the machine's load.
TEST(JobsCutShort, ALineThatGoesAwayEndsTheJobAtOnce)
{
    TempDir folder;
    const std::string image = programImage(folder.path());
    const struct {
        Arguments command;
        std::string midway;
    } cases[] = {
        {{"program", image, "--no-erase"}, "programming: 10%"},
        // A full buffer of printed steps.
        {{"step", "5000"}, "PC  = "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command[0]);
        SimProcess board({"--paced"});
        board.closeTerminal();
        const std::string port = board.devicePath();
        RunningHarnox job(onPort(c.command, port));
        ASSERT_TRUE(job.waitFor(c.midway));
        board.killAtOnce();
        const HarnoxRun run = job.finish();
        EXPECT_EQ(run.status, ExitTargetFailed) << run.err;
        EXPECT_NE(run.err.find("harnox: the serial line went away (" + port + ": "), std::string::npos) << run.err;
        EXPECT_LT(job.cpuSeconds, 0.2);
    }
}

// Starts `job` on `peer`, which answers with `replies` once the job's
// wake-up byte came (the port's input is flushed at its opening).
int startAnswered(LinePeer& peer, Job& job, const char* replies, Bytes& wakeUp)
{
    job.options.port = peer.devicePath();
    job.options.timeoutSeconds = 2;
    std::thread monitor([&peer, replies, &wakeUp] {
        wakeUp = peer.receive(1, 5000);
        peer.send(hexBytes(replies));
    });
    const int status = startJob(job);
    monitor.join();
    return status;
}

// A late reply of an earlier job (an erase's tail, a code byte's reply) came
// before the wake-up's answer: the page register's read brings the line in
// step, and the registers are read right.
TEST(LateReplies, ComeBeforeTheWakeUpsAnswerAndAreDropped)
{
    const char* cases[] = {
        "E0 00 3E  E0 00 3E  3C E0 00 3E",
        "86 E0 00 3E  E0 00 3E  3C E0 00 3E",
        "00 3E  E0 00 3E  3C E0 00 3E",
    };
    for (const char* replies : cases) {
        LinePeer peer;
        Job job{};
        Bytes wakeUp;
        ASSERT_EQ(startAnswered(peer, job, replies, wakeUp), ExitSuccess) << replies;
        EXPECT_EQ(hexString(peer.receiveAll(30)), "A1 00 30") << replies;
        peer.send(hexBytes("3F 80 40 93 00 11 00 22 12 34 D0 E0 00 3E 3C E0 00 3E A7 E0 00 3E"));
        testing::internal::CaptureStdout();
        EXPECT_EQ(registersJob(job), ExitSuccess);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("SP  = 0x3F80\nPC  = 0x[3C]4093\n"), std::string::npos)
            << replies;
        closeSerialLink(job.target.serialLink);
    }
}

// A running program answers the wake-up with status 01: nothing more is asked.
TEST(LateReplies, ARunningProgramIsNotAskedForThePage)
{
    LinePeer peer;
    Job job{};
    Bytes wakeUp;
    ASSERT_EQ(startAnswered(peer, job, "E0 01 3E", wakeUp), ExitSuccess);
    EXPECT_EQ(hexString(wakeUp), "0D");
    EXPECT_EQ(hexString(peer.receiveAll(30)), "");
    closeSerialLink(job.target.serialLink);
}
} // namespace
