// What the command line says: the usage errors, each beginning with
// "harnox", the options every command's --help lists, and the board's errors
// in the words of their causes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/harnox_run.h"
#include "tests/sim/sim_process.h"

namespace {
using Arguments = std::vector<std::string>;

TEST(CommandLineWords, UsageErrorsSayWhatIsWanted)
{
    const struct {
        Arguments arguments;
        const char* message; // the first line of standard error
    } cases[] = {
        {{"regs", "--timeout", "0"},
         "harnox: --timeout: \"0\" is not a number of seconds greater than 0 and at most 1000000"},
        {{"regs", "--timeout", "soon"},
         "harnox: --timeout: \"soon\" is not a number of seconds greater than 0 and at most 1000000"},
        {{"until", "4000", "--timeout", "2147484"},
         "harnox: --timeout: \"2147484\" is not a number of seconds greater than 0 and at most 1000000"},
        {{"regs", "--port", "/dev/null", "--simulate"}, "harnox: --port excludes --simulate"},
        {{"dump", "FFF8", "16"}, "harnox dump: 16 bytes from FFF8 run past FFFF; 8 at the most"},
        {{"regs", "--watch", "FFF8:10"}, "harnox regs: --watch \"FFF8:10\": 10 bytes from FFF8 run past FFFF; 8 at the most"},
        {{"dump", "main"},
         "harnox dump: ADDRESS \"main\" is not a hexadecimal number from 0 to FFFF; pass --symbols FILE to give a "
         "symbol of the program"},
        {{"breakpoint", "12G4"}, "harnox breakpoint: ADDRESS \"12G4\" is not a hexadecimal number from 0 to FFFF"},
        {{"regs", "--program-file", "demo.s19"}, "harnox: --program-file is the window's; harnox program takes its FILE"},
        // A command's own option before the command.
        {{"--parameter-block", "program", "board.s19"},
         "harnox: put --parameter-block after the command: harnox program ... --parameter-block"},
        {{"--page", "3C", "read", "pages.s19"}, "harnox: put --page after the command: harnox read ... --page"},
        {{"--format=binary", "read", "pages.bin"},
         "harnox: put --format=binary after the command: harnox read ... --format=binary"},
        {{"--no-erase", "regs"}, "harnox regs: unknown option \"--no-erase\""},
        // A list of pages is read as its pages.
        {{"read", "pages.s19", "--page", "3C,3G"},
         "harnox read: PP \"3G\" is not a hexadecimal number from 0 to 3F"},
        // disasm needs no board.
        {{"disasm", "code.bin", "--port", "/dev/null"},
         "harnox disasm: --port is for the commands that talk to a board; disasm reads only its file"},
        {{"disasm", "code.bin", "--quiet"},
         "harnox disasm: --quiet is for the commands that talk to a board; disasm reads only its file"},
    };
    for (const auto& c : cases) {
        const HarnoxRun run = runHarnox(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
        EXPECT_EQ(run.out, "");
    }
    // A range that ends at FFFF is no usage error: it fails only on the port.
    EXPECT_EQ(runHarnox({"dump", "FFF8", "8", "--port", "/dev/harnox-no-such-port"}).err.find("run past"),
              std::string::npos);
}

TEST(CommandLineWords, EachCommandsHelpListsTheOptionsEveryCommandTakes)
{
    const std::string common = "Options every command takes:\n";
    for (const char* command : {"dump", "regs", "program", "erase"}) {
        const HarnoxRun help = runHarnox({command, "--help"});
        ASSERT_EQ(help.status, 0) << command;
        const size_t at = help.out.find(common);
        ASSERT_NE(at, std::string::npos) << help.out;
        for (const char* option : {"--port", "--simulate", "--timeout", "--quiet", "--symbols"}) {
            EXPECT_NE(help.out.find(std::string("\n  ") + option + " ", at), std::string::npos) << command << option;
        }
        // What an option excludes ends its description, in the column of descriptions.
        const size_t simulate = help.out.find("\n  --simulate ", at);
        const std::string line = help.out.substr(simulate + 1, help.out.find('\n', simulate + 1) - simulate - 1);
        EXPECT_EQ(line, "  --simulate                  Start the simulated board harnox-sim and connect to it "
                        "Excludes: --port")
            << command;
    }
    // disasm needs no target: it names --symbols alone.
    const HarnoxRun disasm = runHarnox({"disasm", "--help"});
    const size_t at = disasm.out.find("Options it also takes:\n");
    ASSERT_NE(at, std::string::npos) << disasm.out;
    EXPECT_NE(disasm.out.find("\n  --symbols ", at), std::string::npos);
    EXPECT_EQ(disasm.out.find("--port"), std::string::npos);
}

TEST(CommandLineWords, ARunningTargetIsToBeHaltedFirst)
{
    SimProcess board({"--image", demoImagePath()});
    board.closeTerminal();
    const Arguments port = {"--port", board.devicePath(), "--quiet"};
    const auto run = [&](Arguments arguments) {
        arguments.insert(arguments.end(), port.begin(), port.end());
        return runHarnox(arguments);
    };
    ASSERT_EQ(run({"run"}).out, "running\n");
    // The board's refusal is a tail where the register block was due: the
    // wait ends at the time-out.
    const HarnoxRun regs = run({"regs", "--timeout", "0.5"});
    EXPECT_EQ(regs.status, 1);
    EXPECT_NE(regs.err.find("with error E2 (the target is running: halt it first)"), std::string::npos) << regs.err;
    EXPECT_EQ(run({"halt"}).status, 0);
}

TEST(CommandLineWords, TheBoardsErrorsInTheWordsOfTheirCauses)
{
    const struct {
        Arguments sim;
        Arguments command;
        const char* words; // a part of standard error
    } cases[] = {
        {{"--fault", "error:A8=E3"}, {"program", demoImagePath()},
         "the board answered the block at 4000 with error E3 (a byte did not program: is the page erased? (drop "
         "--no-erase)); programming stopped"},
        {{}, {"write", "4000", "12"},
         "the board answered the write of 12 at 4000 with error E4 (the monitor refuses this write: flash is "
         "written by `program` or a block write into PP:AAAA)"},
        // The error tail stands where the bytes were due: the wait ends at the time-out.
        {{"--fault", "error:A7=E1"}, {"dump", "2000", "1", "--timeout", "0.5"},
         "the board answered with error E1 (the monitor does not know the command) while the byte at 2000 was due"},
        // A code whose cause the monitor does not tell stands as its number.
        {{"--fault", "error:A7=E6"}, {"dump", "2000", "1", "--timeout", "0.5"},
         "the board answered with error E6 while the byte at 2000 was due"},
    };
    for (const auto& c : cases) {
        SimProcess board(c.sim);
        board.closeTerminal();
        Arguments arguments = c.command;
        arguments.insert(arguments.end(), {"--port", board.devicePath(), "--quiet"});
        const HarnoxRun run = runHarnox(arguments);
        EXPECT_EQ(run.status, 1) << c.words;
        EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
    }
}
} // namespace
