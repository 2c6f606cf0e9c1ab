// Every command of the command line end to end: harnox as a user runs it, on
// harnox-sim through the real serial link, with its success and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "resources/version.h"
#include "tests/cli/harnox_run.h"
#include "tests/sim/sim_process.h"

namespace {
using Arguments = std::vector<std::string>;

// A board whose terminal side is left to harnox.
class Board {
public:
    explicit Board(const Arguments& simArguments = {}) : process_(simArguments) { process_.closeTerminal(); }
    const std::string& port() const { return process_.devicePath(); }

    // harnox COMMAND... --port BOARD --quiet
    HarnoxRun run(Arguments arguments, const std::string& folder = "")
    {
        arguments.insert(arguments.end(), {"--port", port(), "--quiet"});
        return runHarnox(arguments, folder);
    }

private:
    SimProcess process_;
};

std::string scratchFolder()
{
    char name[] = "/tmp/harnox-cli-XXXXXX";
    return ::mkdtemp(name) != nullptr ? name : "/tmp";
}

std::string writeFile(const std::string& folder, const std::string& name, const std::string& text)
{
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

const std::string demo = demoImagePath();

// A command on a fresh board started with `sim`, and how it ends.
struct BoardCase {
    Arguments sim;
    Arguments command;
    int status;
    std::string message; // a part of standard error
};

void expectOutcomes(const std::vector<BoardCase>& cases)
{
    for (const BoardCase& c : cases) {
        Board board(c.sim);
        const HarnoxRun run = board.run(c.command);
        EXPECT_EQ(run.status, c.status) << c.command[0] << " " << c.command.back() << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(CommandLine, ProgramsTheDemoVerifiesItAndTheBoardHoldsIt)
{
    Board board;
    const HarnoxRun program = board.run({"program", demo});
    ASSERT_EQ(program.status, 0) << program.err;
    EXPECT_EQ(program.err, "");
    EXPECT_EQ(program.out, demo + ": 197 bytes programmed and verified\n");

    // Without a name, "ETHERNET.s19" of the current folder.
    const std::string folder = scratchFolder();
    writeFile(folder, "ETHERNET.s19", readFile(demo));
    const HarnoxRun byDefault = board.run({"program", "--no-erase", "--no-verify"}, folder);
    EXPECT_EQ(byDefault.out, "ETHERNET.s19: 197 bytes programmed\n") << byDefault.err;

    // The demo's first record: "ETHERNET demo: s" at 4000.
    const HarnoxRun dump = board.run({"dump", "4000", "16"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out, "4000  45 54 48 45 52 4E 45 54 20 64 65 6D 6F 3A 20 73  ETHERNET demo: s\n");
}

TEST(CommandLine, ProgressIsABarOnATerminalAndATenthALineElsewhere)
{
    const HarnoxRun onTerminal = runHarnoxOnTerminal({"program", demo, "--simulate", "--no-erase"});
    ASSERT_EQ(onTerminal.status, 0) << onTerminal.err;
    EXPECT_NE(onTerminal.err.find("\rprogramming ["), std::string::npos) << onTerminal.err;
    EXPECT_NE(onTerminal.err.find("\rverifying ["), std::string::npos) << onTerminal.err;
    EXPECT_NE(onTerminal.err.find("197/197 bytes"), std::string::npos) << onTerminal.err;

    const HarnoxRun piped = runHarnox({"program", demo, "--simulate", "--no-erase"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_NE(piped.err.find("programming: 100% (197 of 197 bytes)\n"), std::string::npos) << piped.err;
    EXPECT_NE(piped.err.find("verifying: 100% (197 of 197 bytes)\n"), std::string::npos) << piped.err;
    EXPECT_EQ(piped.err.find('\r'), std::string::npos);

    // The erase names each page as it begins.
    const HarnoxRun erase = runHarnox({"erase", "--simulate"});
    ASSERT_EQ(erase.status, 0) << erase.err;
    EXPECT_EQ(erase.err, "erasing page 3C\nerasing page 3E\nerasing page 3F\n");
}

TEST(CommandLine, ProgrammingFailures)
{
    const std::string folder = scratchFolder();
    // 1000 is no memory: the board takes the byte without complaint and reads 00 there.
    const std::string unmapped = writeFile(folder, "unmapped.s19", "S10410005A91\r\nS9030000FC\r\n");
    const std::string bad = writeFile(folder, "bad.s19", "S10410005A91\r\nS10410005A00\r\n");
    const std::string empty = writeFile(folder, "empty.s19", "");
    const std::string headerOnly = writeFile(folder, "header.s19", "S00600004844521B\r\nS9030000FC\r\n");
    const std::string intoMonitor = writeFile(folder, "vector.s19", "S10440003D7E\r\nS105FFFE4000BD\r\n");

    expectOutcomes({
        {{"--fault", "error:A8"}, {"program", demo, "--no-erase"}, 1,
         "the board answered the block at 4000 with error E9; programming stopped"},
        // The refused block is read back to name the byte that did not program.
        {{"--fault", "program:4005"}, {"program", demo, "--no-erase"}, 1, "verifying failed: 4005 reads 4F"},
        // A byte the board reports programmed that reads back wrong.
        {{"--fault", "corrupt:4005"}, {"program", demo, "--no-erase"}, 1, "verifying failed: 4005 reads 4F"},
        {{}, {"program", unmapped, "--no-erase"}, 1, "verifying failed: 1000 reads 00, " + unmapped + " has 5A"},
        {{"--fault", "error:B8=E5"}, {"program", demo}, 1,
         "the board answered the erase of page 3C with error E5; erasing stopped"},
        // The wake-up's stop sequence and the page register's reads take some
        // 35 bytes, the demo's four frames 12 more.
        {{"--fault", "silence:44"}, {"program", demo, "--no-erase", "--timeout", "0.5"}, 1,
         "no answer for 0.5 s while waiting for the replies to the programming frames (the reply to the block at "},
        {{}, {"program", bad}, 2, bad + ", line 2: "},
        {{}, {"program", folder + "/missing.s19"}, 2, folder + "/missing.s19"},
        // Nothing to program: refused before the board is erased.
        {{}, {"program", empty}, 2, empty + " holds no data"},
        {{}, {"program", headerOnly}, 2, headerOnly + " holds no data"},
        // The monitor refuses to program over itself: refused before the erase.
        {{}, {"program", intoMonitor}, 2,
         intoMonitor + ", line 2: the record at FFFE writes into F800-FFFF, the monitor."},
        // A line that never ends is refused at once.
        {{}, {"program", "/dev/zero"}, 2, "/dev/zero: the file cannot be opened: not a regular file (a device)"},
    });
}

// Without --no-verify the block the board refused is read back to name the
// byte; with it, the job says what the board refused and nothing more.
TEST(CommandLine, AProgrammingErrorUnverifiedIsTheBoardsAnswerAlone)
{
    Board board({"--fault", "program:4005"});
    const HarnoxRun run = board.run({"program", demo, "--no-erase", "--no-verify"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "harnox: " + board.port() + ": the board answered the block at 4000 with error E3 (a byte "
                       "did not program: is the page erased? (drop --no-erase)); programming stopped\n");
    EXPECT_EQ(run.out, "");
}

// A board that keeps sending bytes that never form the reply ends the job as
// a silent one does, after the time-out and the reply's line time.
TEST(CommandLine, ABabblingBoardEndsTheJob)
{
    expectOutcomes({
        {{"--fault", "babble:0"}, {"regs", "--timeout", "0.5"}, 1,
         "no complete reply within 0.54 s while waiting for the monitor's answer to the wake-up byte"},
        // The wake-up's stop sequence takes 33 bytes.
        {{"--fault", "babble:40"}, {"dump", "2000", "--timeout", "0.5"}, 1,
         "no complete reply within 0.54 s while waiting for the 100 bytes at 2000"},
        {{"--fault", "babble:44"}, {"program", demo, "--no-erase", "--timeout", "0.5"}, 1,
         "no complete reply within 0.54 s while waiting for the replies to the programming frames (the reply to the "
         "block at "},
    });
}

TEST(CommandLine, EraseEachWayAndAnEraseError)
{
    expectOutcomes({
        {{}, {"erase"}, 0, ""},
        {{}, {"erase", "--parameter-block"}, 0, ""},
        {{}, {"erase", "--all"}, 0, ""},
        {{"--fault", "error:B8=E5"}, {"erase", "--parameter-block"}, 1,
         "the board answered the erase of page 3D with error E5"},
        {{"--fault", "error:B6"}, {"erase", "--all"}, 1, "the board answered the erase of all flash with error E9"},
        // The board falls silent once it has taken the erase of page 3E: 41
        // bytes of the wake-up and the page register's two reads, 7 of the erase.
        {{"--fault", "silence:48"}, {"erase"}, 1, "the board did not finish the erase of page 3E in time"},
    });
}

TEST(CommandLine, EraseEmptiesWhatWasProgrammed)
{
    Board board;
    ASSERT_EQ(board.run({"program", demo, "--no-erase", "--no-verify"}).status, 0);
    EXPECT_EQ(board.run({"erase"}).out, "pages 3C, 3E and 3F erased\n");
    EXPECT_EQ(board.run({"dump", "4000", "4"}).out, "4000  FF FF FF FF              " "                        ....\n");
}

TEST(CommandLine, UploadReplacesTheFileOnlyWhenComplete)
{
    const std::string folder = scratchFolder();
    {
        Board board;
        const HarnoxRun upload = board.run({"upload"}, folder);
        ASSERT_EQ(upload.status, 0) << upload.err;
        const std::string bytes = readFile(folder + "/Monitor.bin");
        ASSERT_EQ(bytes.size(), 2048u);
        // The monitor's first instruction, LDS #4000.
        EXPECT_EQ(bytes.substr(0, 3), std::string("\xCF\x40\x00", 3));
    }
    const std::string kept = writeFile(folder, "Monitor.bin", "the old copy");
    Board failing({"--fault", "error:A7"});
    const HarnoxRun upload = failing.run({"upload", kept, "--timeout", "1"});
    EXPECT_EQ(upload.status, 1);
    EXPECT_NE(upload.err.find("error E9"), std::string::npos) << upload.err;
    EXPECT_EQ(readFile(kept), "the old copy");

    const HarnoxRun unwritable = failing.run({"upload", "/harnox-no-such-folder/Monitor.bin"});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.err.find("/harnox-no-such-folder/Monitor.bin: cannot write into /harnox-no-such-folder"),
              std::string::npos)
        << unwritable.err;
}

// A backup kept private stays private: the file read and upload put in the
// place of an old one takes its mode.
TEST(CommandLine, ReadAndUploadKeepTheModeOfTheFileTheyReplace)
{
    const std::string folder = scratchFolder();
    Board board;
    const Arguments commands[] = {{"upload", "Monitor.bin"}, {"read", "backup.s19", "--page", "3C"}};
    for (const Arguments& command : commands) {
        const std::string path = writeFile(folder, command[1], "the old copy");
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        const HarnoxRun run = board.run(command, folder);
        ASSERT_EQ(run.status, 0) << command[0] << "\n" << run.err;
        EXPECT_NE(readFile(path), "the old copy");
        EXPECT_EQ(std::filesystem::status(path).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << command[0];
    }
}

std::vector<std::string> folderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// However an upload fails, the old file stays and no temporary file is left;
// "replaced" goes only with exit status 0.
TEST(CommandLine, AFailedUploadLeavesTheOldFileAlone)
{
    const struct {
        Arguments sim;
        int status;
        std::string message;
    } cases[] = {
        {{"--fault", "silence:1000"}, 1, "no answer for 0.5 s while waiting for the monitor's memory F800-FFFF"},
        // 37 bytes of the wake-up and the page register's read, 20 blocks and
        // their tails, the short block: the last tail's first byte comes, and
        // nothing after it.
        {{"--fault", "silence:2146"}, 1, "no answer for 0.5 s while waiting for the monitor's memory F800-FFFF"},
        // Noise read as data, until a tail is due.
        {{"--fault", "babble:1000"}, 1, "instead of E0 00 3E. The upload stopped"},
        {{"--fault", "drop:50"}, 1, ""},
    };
    for (const auto& c : cases) {
        const std::string folder = scratchFolder();
        writeFile(folder, "Monitor.bin", "the old copy");
        Board board(c.sim);
        const HarnoxRun upload = board.run({"upload", "--timeout", "0.5"}, folder);
        EXPECT_EQ(upload.status, c.status) << c.sim[1] << "\n" << upload.err;
        EXPECT_NE(upload.err.find(c.message), std::string::npos) << upload.err;
        EXPECT_EQ(readFile(folder + "/Monitor.bin"), "the old copy") << c.sim[1];
        EXPECT_EQ(folderNames(folder), std::vector<std::string>{"Monitor.bin"}) << c.sim[1];
    }
}

// A write that fails, as on a full disk, is named with the system's reason:
// here the process's limit on the size of a file, its signal ignored.
TEST(CommandLine, AFailedWriteIsNamed)
{
    const std::string folder = scratchFolder();
    writeFile(folder, "Monitor.bin", "the old copy");
    Board board;
    const HarnoxRun upload =
        runProgram({"sh", "-c", "ulimit -f 1 && trap '' XFSZ && exec \"$@\"", "sh", buildPath("harnox"), "upload",
                    "--port", board.port(), "--quiet"},
                   folder);
    EXPECT_EQ(upload.status, 2);
    EXPECT_NE(upload.err.find("Monitor.bin: the uploaded bytes could not be written: File too large"),
              std::string::npos)
        << upload.err;
    EXPECT_EQ(upload.out, "");
    EXPECT_EQ(readFile(folder + "/Monitor.bin"), "the old copy");
    EXPECT_EQ(folderNames(folder), std::vector<std::string>{"Monitor.bin"});
}

TEST(CommandLine, MemoryCommands)
{
    Board board;
    EXPECT_EQ(board.run({"write", "2000", "0x48"}).status, 0);
    EXPECT_EQ(board.run({"write", "0x2001", "69"}).status, 0);
    const HarnoxRun dump = board.run({"dump", "2000", "20"});
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out, "2000  48 69 00 00 00 00 00 00 00 00 00 00 00 00 00 00  Hi..............\n"
                        "2010  00 00 00 00                                      ....\n");

    EXPECT_EQ(board.run({"bank", "3D"}).status, 0);
    EXPECT_EQ(board.run({"dump", "30", "1"}).out,
              "0030  3D                                               =\n");

    // Flash takes no byte writes.
    const HarnoxRun refused = board.run({"write", "8000", "55"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(board.port() + ": the board answered the write of 55 at 8000 with error E4"),
              std::string::npos)
        << refused.err;
}

TEST(CommandLine, DebugCommandsOnTheDemo)
{
    Board board;
    ASSERT_EQ(board.run({"program", demo, "--no-erase", "--no-verify"}).status, 0);
    EXPECT_EQ(board.run({"part-id"}).out, "0104\n");

    // The demo's reset vector leads to its entry.
    const HarnoxRun reset = board.run({"reset"});
    ASSERT_EQ(reset.status, 0) << reset.err;
    EXPECT_NE(reset.out.find("PC  = 0x[00]4093"), std::string::npos) << reset.out;

    // regs shows what a stop shows: PC with its page, the instruction at PC;
    // nothing read before it in its job, it marks nothing.
    const HarnoxRun regs = board.run({"regs"});
    EXPECT_EQ(regs.out, "SP  = 0x0000\n"
                        "PC  = 0x[00]4093\n"
                        "IY  = 0x0000\n"
                        "IX  = 0x0000\n"
                        " D  = 0x0000\n"
                        "CCR = 0xD0   S X h I n z v c\n"
                        "LDS #3F 80 [ CF 3F 80 ]\n");

    const HarnoxRun list = board.run({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out.find("LDS"), 0u) << list.out;
    EXPECT_NE(list.out.find("4093\n"), std::string::npos) << list.out;

    const HarnoxRun step = board.run({"step", "2"});
    ASSERT_EQ(step.status, 0) << step.err;
    EXPECT_NE(step.out.find("\n\n"), std::string::npos) << step.out;
    EXPECT_NE(step.out.find(" [ "), std::string::npos) << step.out;

    EXPECT_EQ(board.run({"breakpoint", "FFF0"}).out, "breakpoint at FFF0\n");
    EXPECT_EQ(board.run({"run"}).out, "running\n");
    // Commands that need a stopped target get an error tail while it runs.
    const HarnoxRun whileRunning = board.run({"regs", "--timeout", "0.5"});
    EXPECT_EQ(whileRunning.status, 1);
    EXPECT_NE(whileRunning.err.find("error E2"), std::string::npos) << whileRunning.err;
    const HarnoxRun halt = board.run({"halt"});
    EXPECT_EQ(halt.status, 0) << halt.err;
    EXPECT_NE(halt.out.find("CCR = "), std::string::npos) << halt.out;
    EXPECT_EQ(board.run({"halt"}).out, "not running\n");
}

// --timeout takes seconds greater than 0 and at most 1000000 (a run's limit
// in milliseconds holds them); a run that does not reach its address is
// halted once the time-out has passed, never before.
TEST(CommandLine, TheTimeOutIsTakenWithinItsLimitOrRefused)
{
    Board board;
    ASSERT_EQ(board.run({"program", demo, "--no-erase", "--no-verify"}).status, 0);
    ASSERT_EQ(board.run({"reset"}).status, 0);
    const struct {
        const char* seconds;
        const char* until; // FFF0: never reached; 409C: the demo's pass, soon
        int status;
        std::string message; // a part of standard error
    } cases[] = {
        {"0.3", "FFF0", 1, "PC did not reach FFF0 within 0.3 s; halted at "},
        {"1000000", "409C", 0, ""},
        {"1e6", "409C", 0, ""},
        {"1000000.5", "409C", 2, ""},
        {"2147484", "FFF0", 2, ""},
        {"1e300", "FFF0", 2, ""},
        {"inf", "FFF0", 2, ""},
        {"nan", "FFF0", 2, ""},
        {"0", "FFF0", 2, ""},
        {"-1", "FFF0", 2, ""},
        {"5s", "FFF0", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const auto start = std::chrono::steady_clock::now();
        const HarnoxRun run = board.run({"until", c.until, "--timeout", c.seconds});
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(run.status, c.status) << run.err;
        const std::string refusal = std::string("harnox: --timeout: \"") + c.seconds +
                                    "\" is not a number of seconds greater than 0 and at most 1000000\n";
        EXPECT_NE(run.err.find(c.status == 2 ? refusal : c.message), std::string::npos) << run.err;
        if (c.status == 1) {
            EXPECT_GE(took.count(), 0.3);
        }
        if (c.status == 0) {
            EXPECT_NE(run.out.find("PC  = 0x[00]409C"), std::string::npos) << run.out;
        }
    }
}

// An error tail fails every command: at once where the reply is a tail alone,
// at the time-out, which names the error, where data were due.
TEST(CommandLine, AnErrorTailFailsEveryTargetCommand)
{
    std::vector<BoardCase> cases;
    const struct {
        const char* code;
        Arguments command;
    } commands[] = {
        {"A2", {"write", "2000", "55"}}, {"A2", {"bank", "3D"}},      {"A7", {"dump", "2000"}},
        {"A9", {"regs"}},                {"A9", {"list"}},            {"A3", {"part-id"}},
        {"B2", {"step"}},                {"B1", {"run"}},             {"B3", {"halt"}},
        {"B4", {"reset"}},               {"A4", {"breakpoint", "4100"}},
    };
    for (const auto& c : commands) {
        Arguments command = c.command;
        command.insert(command.end(), {"--timeout", "0.5"});
        cases.push_back({{"--fault", std::string("error:") + c.code}, command, 1, "error E9"});
    }
    expectOutcomes(cases);
}

TEST(CommandLine, ABoardThatFallsSilentTimesOut)
{
    // The wake-up's stop sequence takes some 30 bytes; the dump gets the rest.
    Board board({"--fault", "silence:80"});
    const HarnoxRun run = board.run({"dump", "2000", "--timeout", "0.5"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(board.port() + ": no answer for 0.5 s while waiting for the 100 bytes at 2000"),
              std::string::npos)
        << run.err;

    Board mute({"--fault", "silence:0"});
    const HarnoxRun wake = mute.run({"regs", "--timeout", "0.5"});
    EXPECT_EQ(wake.status, 1);
    EXPECT_NE(wake.err.find("waiting for the monitor's answer to the wake-up byte"), std::string::npos) << wake.err;
}

TEST(CommandLine, UsageErrorsAndMissingPorts)
{
    struct Case {
        Arguments command;
        int status;
        std::string message;
    } cases[] = {
        {{"regs", "--port", "/dev/harnox-no-such-port"}, 2, "/dev/harnox-no-such-port: cannot open"},
        {{"dump", "20G0", "--simulate"}, 2, "ADDRESS \"20G0\" is not a hexadecimal number from 0 to FFFF"},
        {{"write", "2000", "100", "--simulate"}, 2, "VALUE \"100\" is not a hexadecimal number from 0 to FF"},
        {{"dump", "2000", "0", "--simulate"}, 2, "COUNT \"0\" is not a number from 1 to 65536"},
        {{"step", "x", "--simulate"}, 2, "N \"x\" is not a number"},
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"regs", "--port", "/dev/null", "--simulate"}, 2, "excludes"},
        {{"regs", "--timeout", "0", "--simulate"}, 2, ""},
        {{"erase", "--all", "--parameter-block", "--simulate"}, 2, "excludes"},
        {{"regs", "stray", "--simulate"}, 2, "unexpected argument \"stray\""},
        // An unknown option, with a command or without one (the window).
        {{"regs", "--bogus", "--simulate"}, 2, "unknown option \"--bogus\""},
        {{"--bogus"}, 2, "unknown option \"--bogus\""},
        {{"-platform", "offscreen", "-x"}, 2, "unknown option \"-x\""},
        {{"-reverse", "-style"}, 2, "the option -style needs a value"},
    };
    for (const Case& c : cases) {
        const HarnoxRun run = runHarnox(c.command);
        EXPECT_EQ(run.status, c.status) << c.command[0] << " " << c.command.back() << "\n" << run.err;
        EXPECT_NE((run.err + run.out).find(c.message), std::string::npos) << run.err;
    }
    // The window without a display says so, as does an unknown option there.
    const HarnoxRun noDisplay = runHarnoxWithoutDisplay({});
    EXPECT_EQ(noDisplay.status, 2);
    EXPECT_NE(noDisplay.err.find("harnox: the window cannot open: no display could be reached (DISPLAY is not set)"),
              std::string::npos)
        << noDisplay.err;
    EXPECT_EQ(runHarnoxWithoutDisplay({"--bogus"}).status, 2);

    for (const char* command : {"program", "erase", "upload", "dump", "write", "bank", "regs", "step", "run", "halt",
                                "reset", "breakpoint", "part-id", "list", "disasm"}) {
        const HarnoxRun help = runHarnox({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_NE(help.out.find(std::string("harnox ") + command), std::string::npos) << help.out;
    }
}
// Without a command harnox hands over to the window program beside it; a
// harnox alone in its folder says that the window is missing.
TEST(CommandLine, TheWindowIsAProgramOfItsOwn)
{
    const std::string folder = scratchFolder();
    const std::string alone = folder + "/harnox";
    std::filesystem::copy_file(buildPath("harnox"), alone);
    std::filesystem::permissions(alone, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    const std::string command = "'" + alone + "' 2>&1";
    std::FILE* run = ::popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    char text[512] = "";
    text[std::fread(text, 1, sizeof text - 1, run)] = '\0';
    EXPECT_EQ(WEXITSTATUS(::pclose(run)), 2);
    EXPECT_NE(std::string(text).find("the window program harnox-window is not installed beside " + folder),
              std::string::npos)
        << text;
}

// The version is written once (the top CMakeLists.txt); the command line and
// the Info dialog both show it, and --version opens no window.
TEST(CommandLine, VersionIsTheProjectsAndTheInfoDialogShowsTheSame)
{
    const HarnoxRun run = runHarnox({"--version"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "harnox " HARNOX_VERSION "\n");
    EXPECT_EQ(run.err, "");

    const DialogTemplate* info = findDialogTemplate(DialogAbout);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->controls[1].text, "Harnox Version " HARNOX_VERSION);
}

} // namespace

// The demo debugged by its own names: its ELF file programmed, its symbols
// and source lines where PC is shown, its labels where addresses are asked.
TEST(CommandLine, TheDemoByItsSymbols)
{
    const std::string elf = buildPath("demo/demo.elf");
    Board board;
    const HarnoxRun program = board.run({"program", elf});
    ASSERT_EQ(program.status, 0) << program.err;
    EXPECT_EQ(program.out, elf + ": 197 bytes programmed and verified\n");

    const auto run = [&](Arguments command) {
        command.insert(command.end(), {"--symbols", elf});
        const HarnoxRun done = board.run(command);
        EXPECT_EQ(done.status, 0) << command[0] << "\n" << done.err;
        return done.out;
    };
    EXPECT_NE(run({"reset"}).find("LDS #3F 80 [ CF 3F 80 ]\nstart  demo.s:25  lds     #STACK_TOP\n"),
              std::string::npos);
    EXPECT_EQ(run({"breakpoint", "next"}), "breakpoint at 40A4 <next>\n");
    EXPECT_EQ(run({"run"}), "running\n");
    const std::string stopped = run({"regs"});
    EXPECT_NE(stopped.find("PC  = 0x[00]40A4\n"), std::string::npos) << stopped;
    EXPECT_NE(stopped.find("\nnext  demo.s:33  ldaa    1,x+                    ; A: the next square\n"),
              std::string::npos)
        << stopped;
    EXPECT_NE(run({"step"}).find("STAA 20 00 [ 7A 20 00 ]\nnext+2  demo.s:34  staa    LATEST\n"),
              std::string::npos);
    EXPECT_EQ(run({"halt"}), "not running\n");

    const std::string list = run({"list"});
    EXPECT_EQ(list.rfind("next+2  demo.s:34  staa    LATEST\n"
                         "STAA 20 00 <LATEST>      40A6\n"
                         "JSR 40 BB <add_to_sum>      40A9\n"
                         "DBNE B,-0B <next>      40AC\n",
                         0),
              0u)
        << list;
    EXPECT_NE(list.find("RTS       40C2\n"), std::string::npos) << list;
    EXPECT_NE(list.find("\nadd_to_sum:\nPSHB       40BB\n"), std::string::npos) << list;

    // What a write changed is marked.
    const std::string atPass = run({"set-pc", "pass"});
    EXPECT_NE(atPass.find("PC  = 0x[00]409C *\n"), std::string::npos) << atPass;
    EXPECT_NE(atPass.find("\nLDX #4035 [ CE 40 35 ]\npass  demo.s:29  ldx     #squares\n"), std::string::npos)
        << atPass;
    EXPECT_NE(run({"set-pc", "next+5"}).find("PC  = 0x[00]40A9 *\n"), std::string::npos);
    EXPECT_NE(run({"set-pc"}).find("PC  = 0x[00]4093 *\n"), std::string::npos);
    EXPECT_NE(run({"set-pc"}).find("PC  = 0x[00]4093\n"), std::string::npos);
    const std::string ccr = run({"set-ccr", "0F"});
    EXPECT_NE(ccr.find("PC  = 0x[00]4093\n"), std::string::npos) << ccr;
    EXPECT_NE(ccr.find("CCR = 0x0F   ! ! h ! ^ ^ ^ ^ *\n"), std::string::npos) << ccr;
    EXPECT_NE(run({"set-ccr"}).find("CCR = 0x00   s x h i ! ! ! ! *\n"), std::string::npos);

    run({"write", "SUM", "0"});
    run({"write", "SUM+1", "2A"});
    EXPECT_EQ(run({"dump", "SUM", "2"}), "2002  00 2A                                            .*\n");
}

// A source of the line table larger than any program's is left unread and
// said once, not read whole for the names of a listing.
TEST(CommandLine, ASourceFileTooLargeIsLeftUnreadAndSaidOnce)
{
    const std::string folder = scratchFolder();
    const std::string elf = folder + "/demo.elf";
    std::filesystem::copy_file(buildPath("demo/demo.elf"), elf);
    // Beside the ELF file, where a source is looked for first; sparse.
    const std::string source = writeFile(folder, "demo.s", "; the demo\n");
    std::filesystem::resize_file(source, (16 << 20) + 1);
    const HarnoxRun run = runHarnox({"disasm", elf, "--symbols", elf});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "harnox: " + source + ": a source file larger than 16 MiB, left unread (its lines show no text)\n");
    EXPECT_NE(run.out.find("start:\n"), std::string::npos) << run.out;
    std::filesystem::remove_all(folder);
}

// An ELF file names its own addresses: disasm takes its symbols unasked.
TEST(CommandLine, DisasmOfAnElfFileUsesItsOwnSymbols)
{
    const std::string elf = buildPath("demo/demo.elf");
    const HarnoxRun own = runHarnox({"disasm", elf});
    ASSERT_EQ(own.status, 0) << own.err;
    EXPECT_NE(own.out.find("\nadd_to_sum:\n40BB  "), std::string::npos) << own.out;
    EXPECT_EQ(own.out, runHarnox({"disasm", elf, "--symbols", elf}).out);
}

TEST(CommandLine, SymbolsFileRefusedAndNamesUnknown)
{
    const std::string elf = buildPath("demo/demo.elf");
    const struct {
        Arguments command;
        std::string message;
    } cases[] = {
        {{"regs", "--symbols", "/tmp/harnox-no-such.elf"},
         "harnox: /tmp/harnox-no-such.elf: the file cannot be opened: No such file or directory."},
        // A program of this machine, small in every build (the sanitized harnox is over 16 MiB).
        {{"regs", "--symbols", "/usr/bin/true"}, "an ELF file for another machine (e_machine 62)"},
        {{"regs", "--symbols", demo}, "ETHERNET.s19: not an ELF file."},
        {{"breakpoint", "nosuch", "--symbols", elf},
         "harnox breakpoint: ADDRESS \"nosuch\" is neither a symbol of the program nor a hexadecimal number"},
        {{"dump", "LATEST+FFFF", "--symbols", elf}, "ADDRESS \"LATEST+FFFF\" is neither a symbol"},
        {{"dump", "next"}, "ADDRESS \"next\" is not a hexadecimal number from 0 to FFFF"},
        {{"set-pc", "10000"}, "ADDRESS \"10000\" is not a hexadecimal number from 0 to FFFF"},
        {{"set-ccr", "100"}, "VALUE \"100\" is not a hexadecimal number from 0 to FF"},
        {{"disasm", elf, "--symbols", demo}, "ETHERNET.s19: not an ELF file."},
    };
    for (const auto& c : cases) {
        Arguments command = c.command;
        command.push_back("--simulate");
        const HarnoxRun run = runHarnox(command);
        EXPECT_EQ(run.status, 2) << c.command[0] << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.command[0];
    }
    for (const char* command : {"set-pc", "set-ccr"}) {
        const HarnoxRun help = runHarnox({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_NE(help.out.find(std::string("harnox ") + command), std::string::npos) << help.out;
    }
}
