// next, until, the line steps and the watched values on harnox-sim, with a
// program assembled at test time whose calls nest: a JSR to a routine that
// BSRs to another, a CALL into page 3C, a routine that loops 65536 times
// (minutes of single steps) and one that never returns.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/harnox_run.h"
#include "tests/sim/sim_process.h"
#include "tests/support/cpu12_program.h"

namespace {
const char* const NestedSource = R"(        .equ    RESULT, 0x2010
        .equ    STACK_TOP, 0x3F80

        .sect   .text
        .globl  start
start:
        lds     #STACK_TOP
        ldd     #0
main:
        jsr     outer
after_outer:
        std     RESULT
        call    far_routine, 0x3C
after_call:
        std     RESULT
        jsr     long_loop
after_loop:
        std     RESULT
        jsr     forever
        bra     main

outer:
        ldx     #0x1234
        bsr     inner
        addd    #1
        rts
inner:
        ldy     #0x5678
        ldd     #0x0100
        rts
long_loop:
        ldx     #0
spin:
        dex
        bne     spin
        ldd     #0xBEEF
        rts
forever:
        bra     forever

        .section .page3c, "ax"
far_routine:
        ldd     #0x3C3C
        rtc
)";

const char* const TwoPagesScript = R"(MEMORY { page3e (rx) : ORIGIN = 0x4000, LENGTH = 0x4000
         page3c (rx) : ORIGIN = 0x8000, LENGTH = 0x4000 }
SECTIONS { .text : { *(.text) } > page3e
           .page3c : { *(.page3c) } > page3c }
)";

// The last value a register line of harnox's output shows: "PC  = 0x[00]4009 *".
std::string lastRegister(const std::string& out, const std::string& name)
{
    const size_t at = out.rfind(name + " = 0x");
    if (at == std::string::npos) return "";
    size_t digits = at + name.size() + 5;
    if (out[digits] == '[') digits += 4;
    return out.substr(digits, 4);
}

// The line-table rows' addresses, as binutils decodes them.
std::vector<std::string> rowAddresses(const Cpu12Program& program)
{
    std::istringstream lines(runTool("m68hc11-objdump --dwarf=decodedline " + quoted(program.elf())));
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(" 0x");
        if (at == std::string::npos || line.find(" x") == std::string::npos) continue;
        std::string address = line.substr(at + 3, 4);
        for (char& c : address) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        rows.push_back(address);
    }
    return rows;
}

class SteppingOnSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program_.built()) << program_.log();
        image_ = (program_.folder() / "program.s19").string();
        int status = 0;
        runTool("m68hc11-objcopy -O srec " + quoted(program_.elf()) + " " + quoted(std::filesystem::path(image_)), &status);
        ASSERT_EQ(status, 0);
        board_ = std::make_unique<SimProcess>(std::vector<std::string>{"--image", image_});
        board_->closeTerminal();
        // At main with SP set: SET PC to start, over LDS and LDD.
        ASSERT_EQ(run({"set-pc", "start"}).status, 0);
        ASSERT_EQ(lastRegister(run({"next", "2"}).out, "PC "), "4006");
    }

    // harnox COMMAND... --port BOARD --symbols ELF.
    HarnoxRun run(std::vector<std::string> command)
    {
        command.insert(command.end(), {"--port", board_->devicePath(), "--symbols", program_.elf().string()});
        return runHarnox(command);
    }

    Cpu12Program program_{{{"nested.s", NestedSource}}, TwoPagesScript};
    std::string image_;
    std::unique_ptr<SimProcess> board_;
};

// Each call is stepped over to the instruction after it, with the registers
// it left: nested JSR and BSR, CALL into a page and back, and a loop of
// 131072 instructions.
TEST_F(SteppingOnSim, NextLandsAfterEachCallWithTheRegistersItLeft)
{
    struct Case {
        const char* pc;
        const char* d;
        const char* x;
    };
    const Case cases[] = {{"4009", "0101", "1234"}, {"400C", "0101", "1234"}, {"4010", "3C3C", "1234"},
                          {"4013", "3C3C", "1234"}, {"4016", "BEEF", "0000"}};
    for (const Case& c : cases) {
        const HarnoxRun next = run({"next"});
        ASSERT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(lastRegister(next.out, "PC "), c.pc) << next.out;
        EXPECT_EQ(lastRegister(next.out, " D "), c.d) << next.out;
        EXPECT_EQ(lastRegister(next.out, "IX "), c.x) << next.out;
        EXPECT_EQ(lastRegister(next.out, "SP "), "3F80") << next.out;
    }
    EXPECT_EQ(lastRegister(run({"regs"}).out, "IY "), "5678");
}

// The user's breakpoint is armed again after a step over: a run stops there.
TEST_F(SteppingOnSim, NextLeavesTheUsersBreakpointArmed)
{
    ASSERT_EQ(run({"breakpoint", "after_loop"}).status, 0);
    const HarnoxRun next = run({"next"});
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(lastRegister(next.out, "PC "), "4009");
    ASSERT_EQ(run({"run"}).status, 0);
    EXPECT_EQ(run({"halt"}).out, "not running\n");
    EXPECT_EQ(lastRegister(run({"regs"}).out, "PC "), "4016");
}

// Three code breakpoints stop runs at each in turn; with all three armed a
// step over a call says one must be cleared, with two it borrows the free
// one and puts the module back; a write watchpoint stops after the store.
// breakpoint --list reads the comparators back after each.
TEST_F(SteppingOnSim, ThreeBreakpointsAndAWatchpointStopAndStepsKeepThem)
{
    const std::string three =
        "breakpoint at 4009 <after_outer>\nbreakpoint at 4010 <after_call>\nbreakpoint at 4016 <after_loop>\n";
    EXPECT_EQ(run({"breakpoint", "after_outer", "after_call", "after_loop"}).out, three);
    const HarnoxRun refused = run({"next"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("every comparator is armed: clear a breakpoint or the watchpoint\n"), std::string::npos)
        << refused.err;
    EXPECT_EQ(run({"breakpoint", "--list"}).out, three);
    for (const char* pc : {"4006", "4009", "4010", "4016"}) {
        EXPECT_EQ(lastRegister(run({"regs"}).out, "PC "), pc);
        if (std::string(pc) == "4016") break;
        ASSERT_EQ(run({"run"}).status, 0);
        EXPECT_EQ(run({"halt"}).out, "not running\n") << "stopped at a breakpoint";
    }
    const std::string two = "breakpoint at 4009 <after_outer>\nbreakpoint at 4016 <after_loop>\n";
    EXPECT_EQ(run({"breakpoint", "--clear", "after_call"}).out, two);
    ASSERT_EQ(run({"set-pc", "main"}).status, 0);
    const HarnoxRun next = run({"next"});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(lastRegister(next.out, "PC "), "4009");
    EXPECT_EQ(run({"breakpoint", "--list"}).out, two);

    const HarnoxRun both = run({"watchpoint", "RESULT"});
    EXPECT_EQ(both.status, 1);
    EXPECT_NE(both.err.find("a watchpoint and more than one code breakpoint cannot be armed together (armed: "
                            "breakpoint at 4009 <after_outer>, breakpoint at 4016 <after_loop>)"),
              std::string::npos)
        << both.err;
    ASSERT_EQ(run({"breakpoint", "--clear", "after_loop"}).status, 0);
    const std::string watched = "breakpoint at 4009 <after_outer>\nwatchpoint on 2010 <RESULT>, 2 bytes, writes\n";
    EXPECT_EQ(run({"watchpoint", "RESULT"}).out, watched);
    ASSERT_EQ(run({"run"}).status, 0);
    EXPECT_EQ(run({"halt"}).out, "not running\n");
    EXPECT_EQ(lastRegister(run({"regs"}).out, "PC "), "400C") << "after the store";
    EXPECT_EQ(run({"breakpoint", "--list"}).out, watched);
    EXPECT_EQ(run({"breakpoint", "4000", "4003"}).status, 1);
    EXPECT_EQ(run({"watchpoint", "--clear"}).out, "breakpoint at 4009 <after_outer>\n");
}

// run --wait and continue wait for the stop and say why: each breakpoint
// in turn, the watchpoint's store with the value written, a read
// watchpoint, and the run's limit, at which the board is halted; a running
// board is refused.
TEST_F(SteppingOnSim, RunWaitSaysWhereAndWhyItStopped)
{
    ASSERT_EQ(run({"breakpoint", "after_outer", "after_call"}).status, 0);
    for (const char* why : {"stopped at breakpoint 4009 <after_outer>\n", "stopped at breakpoint 4010 <after_call>\n"}) {
        const HarnoxRun stop = run({"run", "--wait"});
        EXPECT_EQ(stop.status, 0) << stop.err;
        EXPECT_NE(stop.out.find(why), std::string::npos) << stop.out;
    }
    ASSERT_EQ(run({"breakpoint", "--clear"}).status, 0);
    ASSERT_EQ(run({"watchpoint", "RESULT"}).status, 0);
    const HarnoxRun stored = run({"continue", "--watch", "RESULT"});
    EXPECT_EQ(stored.status, 0) << stored.err;
    EXPECT_NE(stored.out.find("RESULT written (2010 = 3C 3C) by the instruction before 4013\nRESULT = 3C 3C\n"),
              std::string::npos)
        << stored.out;
    EXPECT_EQ(lastRegister(stored.out, "PC "), "4013");
    // The return address JSR outer pushed, read by its RTS alone.
    ASSERT_EQ(run({"set-pc", "main"}).status, 0);
    ASSERT_EQ(run({"watchpoint", "3F7E", "--read"}).status, 0);
    const HarnoxRun read = run({"continue"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.out.find("3F7E read (3F7E = 40 09) by the instruction before 4009\n"), std::string::npos)
        << read.out;
    ASSERT_EQ(run({"watchpoint", "--clear"}).status, 0);
    ASSERT_EQ(run({"set-pc", "forever"}).status, 0);
    const HarnoxRun limit = run({"run", "--wait", "--timeout", "0.5"});
    EXPECT_EQ(limit.status, 1);
    EXPECT_NE(limit.err.find("no stop within 0.5 s: the board is halted at 4038"), std::string::npos) << limit.err;
    EXPECT_EQ(run({"halt"}).out, "not running\n");
    ASSERT_EQ(run({"run"}).status, 0);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"breakpoint", "--list"}, {"watchpoint", "RESULT"}, {"continue"}}) {
        const HarnoxRun refused = run(command);
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("the program is running; halt it first"), std::string::npos) << refused.err;
    }
}

TEST_F(SteppingOnSim, UntilStopsAtTheLabel)
{
    for (const auto& [label, pc] : {std::pair{"inner", "4027"}, {"main+3", "4009"}, {"after_loop", "4016"}}) {
        const HarnoxRun until = run({"until", label});
        ASSERT_EQ(until.status, 0) << label << until.err;
        EXPECT_EQ(lastRegister(until.out, "PC "), pc) << label;
    }
}

// A call that never returns is halted after the time-out: status 1, and
// the board is stopped where it was.
TEST_F(SteppingOnSim, ACallThatNeverReturnsIsHaltedAtTheTimeOut)
{
    ASSERT_EQ(run({"until", "after_loop"}).status, 0);
    ASSERT_EQ(run({"next"}).status, 0);
    const HarnoxRun next = run({"next", "--timeout", "0.3"});
    EXPECT_EQ(next.status, 1);
    EXPECT_NE(next.err.find("the call did not return to 401C within 0.3 s; halted at 4038"), std::string::npos)
        << next.err;
    EXPECT_EQ(lastRegister(next.out, "PC "), "4038");
    EXPECT_EQ(run({"halt"}).out, "not running\n");
    // The breakpoint is put back as the user had it: not armed.
    EXPECT_EQ(run({"dump", "20", "1"}).out.substr(6, 2), "00");
}

// A run that stops elsewhere (the BGND at F804, in the monitor's code)
// before it gets where it went fails the job, which says where it stopped.
TEST_F(SteppingOnSim, UntilThatStopsElsewhereSaysWhereAndFails)
{
    ASSERT_EQ(run({"set-pc", "F800"}).status, 0);
    const HarnoxRun until = run({"until", "F000"});
    EXPECT_EQ(until.status, 1) << until.out;
    EXPECT_EQ(lastRegister(until.out, "PC "), "F804");
    EXPECT_NE(until.err.find(": stopped at F804 before reaching F000\n"), std::string::npos) << until.err;
}

// The watchdog started (COPCTL 01, some 8000 bus cycles) and never fed: it
// resets the board in the middle of the run. The job says so, prints the
// reset's registers and exits 1; the user's breakpoint is armed again.
TEST_F(SteppingOnSim, AWatchdogResetInTheMiddleOfTheStepFailsIt)
{
    const struct {
        const char* from;
        std::vector<std::string> command;
    } cases[] = {{"after_call", {"until", "after_loop"}}, {"after_call+3", {"next"}}};
    for (const auto& [from, command] : cases) {
        SCOPED_TRACE(command[0]);
        ASSERT_EQ(run({"write", "28", "00"}).status, 0) << "the last case's breakpoint off";
        ASSERT_EQ(run({"until", from}).status, 0);
        ASSERT_EQ(run({"breakpoint", "after_outer"}).status, 0);
        ASSERT_EQ(run({"write", "3C", "01"}).status, 0);
        const HarnoxRun step = run(command);
        EXPECT_EQ(step.status, 1) << step.out;
        const std::string pc = lastRegister(step.out, "PC ");
        EXPECT_NE(step.err.find("the board reset itself (watchdog) at " + pc + " before reaching 4016\n"),
                  std::string::npos)
            << step.err;
        EXPECT_NE(pc, "4016");
        EXPECT_EQ(run({"dump", "20", "1"}).out.substr(6, 2), "E0");
        EXPECT_EQ(run({"dump", "26", "2"}).out.substr(6, 5), "40 09");
        ASSERT_EQ(run({"set-pc", "start"}).status, 0);
        ASSERT_EQ(run({"next", "2"}).status, 0);
    }
}

// step --line and next --line advance to the next row of the line table.
TEST_F(SteppingOnSim, LineStepsAdvanceOneRowOfTheLineTable)
{
    const std::vector<std::string> rows = rowAddresses(program_);
    ASSERT_GE(rows.size(), 4u);
    ASSERT_EQ(run({"set-pc", "start"}).status, 0);
    for (size_t row = 1; row < 3; ++row) {
        const HarnoxRun step = run({"step", "--line"});
        ASSERT_EQ(step.status, 0) << step.err;
        EXPECT_EQ(lastRegister(step.out, "PC "), rows[row]);
    }
    const HarnoxRun over = run({"next", "--line"});
    ASSERT_EQ(over.status, 0) << over.err;
    EXPECT_EQ(lastRegister(over.out, "PC "), rows[3]);
    // Into the call, a line step stops at the routine's first row.
    ASSERT_EQ(run({"set-pc", "main"}).status, 0);
    EXPECT_EQ(lastRegister(run({"step", "--line"}).out, "PC "), "401E");
}

// Each watched value after a stop reads as harnox dump reads it, a banked
// one through the page window.
TEST_F(SteppingOnSim, WatchedValuesMatchTheDump)
{
    const HarnoxRun next = run({"next", "2", "--watch", "RESULT", "--watch", "RESULT:1", "--watch", "3C:8000:4"});
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_NE(next.out.find("RESULT = 00 00\nRESULT = 00\n3C:8000 = CC 3C 3C 0A\n"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find("RESULT = 01 01\nRESULT = 01\n3C:8000 = CC 3C 3C 0A\n"), std::string::npos) << next.out;
    EXPECT_EQ(run({"dump", "RESULT", "2"}).out.substr(0, 11), "2010  01 01");
    EXPECT_EQ(run({"dump", "3C:8000", "4"}).out.substr(0, 20), "3C:8000  CC 3C 3C 0A");
    for (const char* command : {"regs", "halt", "step"}) {
        const HarnoxRun watched = run({command, "--watch", "0x2010:2"});
        ASSERT_EQ(watched.status, 0) << command << watched.err;
        EXPECT_NE(watched.out.find("\n0x2010 = 01 01\n"), std::string::npos) << command << watched.out;
    }
}
} // namespace
