// The core's side of interrupts and the run loop: the board's pending
// vector taken at an instruction boundary while I is clear, the frame, RTI
// into a pending interrupt, WAI and STOP, the step, and cpu12Run's ends (the
// cycle limit, one lowered by the bus, the breakpoint).

#include "tests/sim/cpu12_test_board.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint16_t Vector = 0xF7F0;

const char* const Source = "start:\tcli\n"
                           "resume:\tnop\n"
                           "loop:\tinx\n"
                           "\tbra loop\n"
                           "handler:\tbgnd\n"
                           "back:\trti\n"
                           "idle:\twai\n"
                           "woken:\tnop\n"
                           "asleep:\tstop\n"
                           "awake:\tnop\n"
                           "poke:\tstaa 0x0040\n"
                           "\tinx\n"
                           "\tinx\n";

struct InterruptBoard {
    TestBoard board;
    Program program;
    uint16_t at(const char* label) { return program.symbols.at(label); }
    uint16_t stackedWord(int offset)
    {
        return uint16_t(board.ram[uint16_t(board.cpu.sp + offset)] << 8 | board.ram[uint16_t(board.cpu.sp + offset + 1)]);
    }
};

InterruptBoard& interruptBoard(const char* pc, const char* ccr)
{
    static InterruptBoard fixture{{}, assemble(Source)};
    resetTestBoard(fixture.board);
    loadProgram(fixture.board, fixture.program);
    fixture.board.ram[Vector] = uint8_t(fixture.at("handler") >> 8);
    fixture.board.ram[Vector + 1] = uint8_t(fixture.at("handler"));
    fixture.board.cpu.pc = fixture.at(pc);
    fixture.board.cpu.ccr = flags(ccr);
    fixture.board.cpu.runUntil = 1'000'000;
    return fixture;
}

TEST(Cpu12Interrupts, TakenAfterTheInstructionThatClearsI)
{
    InterruptBoard& f = interruptBoard("start", "I");
    Cpu12& cpu = f.board.cpu;
    cpu.a = 0x12;
    cpu.x = 0x3456;
    cpu.interruptVector = Vector;
    const uint64_t start = cpu.cycles;
    EXPECT_EQ(cpu12Run(cpu, f.board.bus), Cpu12Event::Background);
    EXPECT_EQ(cpu.pc, f.at("handler") + 1);
    EXPECT_EQ(cpu.cycles - start, 1u + 9 + 5) << "CLI, the entry, BGND";
    EXPECT_TRUE(cpu.ccr & CcrI);
    EXPECT_EQ(cpu.interruptVector, Vector) << "the board clears it, not the core";
    ASSERT_EQ(cpu.sp, StackTop - 9);
    EXPECT_EQ(f.board.ram[cpu.sp], 0) << "the CCR as it was, I clear";
    EXPECT_EQ(f.board.ram[cpu.sp + 2], 0x12) << "A";
    EXPECT_EQ(f.stackedWord(3), 0x3456) << "X";
    EXPECT_EQ(f.stackedWord(7), f.at("resume")) << "the return address, past the CLI";

    // RTI with the interrupt still pending takes it again on the same frame;
    // once the board has cleared it, RTI returns.
    cpu.pc = f.at("back");
    const uint64_t beforeRti = cpu.cycles;
    cpu12Step(cpu, f.board.bus);
    EXPECT_EQ(cpu.pc, f.at("handler"));
    EXPECT_EQ(cpu.sp, StackTop - 9);
    EXPECT_EQ(f.stackedWord(7), f.at("resume"));
    EXPECT_EQ(cpu.cycles - beforeRti, 11u) << "uUUUUfVfPPP";
    cpu.interruptVector = 0;
    cpu.pc = f.at("back");
    cpu12Step(cpu, f.board.bus);
    EXPECT_EQ(cpu.pc, f.at("resume"));
    EXPECT_EQ(cpu.sp, StackTop);
    EXPECT_FALSE(cpu.ccr & CcrI);
}

TEST(Cpu12Interrupts, MaskedByIAndTakenByAStep)
{
    InterruptBoard& f = interruptBoard("loop", "I");
    Cpu12& cpu = f.board.cpu;
    cpu.interruptVector = Vector;
    cpu.runUntil = cpu.cycles + 100;
    EXPECT_EQ(cpu12Run(cpu, f.board.bus), Cpu12Event::None);
    EXPECT_EQ(cpu.sp, StackTop) << "I masks it";
    EXPECT_EQ(cpu.cycles, cpu.runUntil);

    cpu.ccr = 0;
    const uint16_t pc = cpu.pc;
    const uint64_t before = cpu.cycles;
    EXPECT_EQ(cpu12Step(cpu, f.board.bus), Cpu12Event::None);
    EXPECT_EQ(cpu.pc, f.at("handler")) << "the step ends on the handler's first instruction";
    EXPECT_EQ(f.stackedWord(7), pc);
    EXPECT_EQ(cpu.cycles - before, 9u);
}

// WAI and STOP (S clear) stack the frame and end on an unmasked interrupt,
// which takes its vector on that frame.
TEST(Cpu12Interrupts, WaitAndStopEndOnAnUnmaskedInterrupt)
{
    struct Case {
        const char* at;
        const char* next;
        bool Cpu12::*state;
        uint64_t entry;
        const char* access;
    } cases[] = {
        {"idle", "woken", &Cpu12::waiting, 7, "OSSSSsf"},
        {"asleep", "awake", &Cpu12::stopped, 8, "OOSSSSsf"},
    };
    for (const Case& c : cases)
        for (bool masked : {false, true}) {
            SCOPED_TRACE(std::string(c.at) + (masked ? ", I set" : ", I clear"));
            InterruptBoard& f = interruptBoard(c.at, masked ? "I" : "");
            Cpu12& cpu = f.board.cpu;
            const uint64_t start = cpu.cycles;
            EXPECT_EQ(cpu12Run(cpu, f.board.bus), Cpu12Event::None);
            EXPECT_TRUE(cpu.*c.state);
            EXPECT_EQ(cpu.cycles - start, c.entry) << c.access;
            EXPECT_EQ(cpu12Run(cpu, f.board.bus), Cpu12Event::None);
            EXPECT_EQ(cpu.cycles - start, c.entry) << "the board lets the time pass";

            cpu.interruptVector = Vector;
            if (masked) {
                EXPECT_EQ(cpu12Run(cpu, f.board.bus), Cpu12Event::None);
                EXPECT_TRUE(cpu.*c.state);
                continue;
            }
            EXPECT_EQ(cpu12Run(cpu, f.board.bus), Cpu12Event::Background);
            EXPECT_FALSE(cpu.waiting);
            EXPECT_FALSE(cpu.stopped);
            EXPECT_EQ(cpu.cycles - start, c.entry + 6 + 5) << "fVfPPP, then BGND";
            EXPECT_EQ(cpu.sp, StackTop - 9) << "the instruction's frame is the interrupt's";
            EXPECT_EQ(f.stackedWord(7), f.at(c.next));
        }
}

TEST(Cpu12Interrupts, RunEndsAtTheCycleLimitOrTheBreakpoint)
{
    InterruptBoard& f = interruptBoard("loop", "");
    Cpu12& cpu = f.board.cpu;
    // INX 1 and BRA 3: the limit is crossed by the third BRA's end.
    cpu.runUntil = cpu.cycles + 10;
    EXPECT_EQ(cpu12Run(cpu, f.board.bus), Cpu12Event::None);
    EXPECT_EQ(cpu.x, 3);
    EXPECT_EQ(cpu.runUntil + 2, cpu.cycles);

    cpu.runUntil = cpu.cycles + 1000;
    cpu.breakpoints[0] = f.at("loop");
    EXPECT_EQ(cpu12Run(cpu, f.board.bus), Cpu12Event::Breakpoint);
    EXPECT_EQ(cpu.pc, f.at("loop"));
    EXPECT_EQ(cpu.x, 3) << "the instruction at the breakpoint has not run";
    EXPECT_EQ(cpu12Step(cpu, f.board.bus), Cpu12Event::None) << "a step leaves it";
    EXPECT_EQ(cpu.x, 4);
}

// A slow write lowers the limit, as a peripheral does to be looked at.
void writeAndLowerTheLimit(void* context, uint16_t address, uint8_t value)
{
    auto& board = *static_cast<TestBoard*>(context);
    board.ram[address] = value;
    board.cpu.runUntil = board.cpu.cycles;
}

TEST(Cpu12Interrupts, RunEndsAfterTheInstructionWhoseAccessLowersTheLimit)
{
    InterruptBoard& f = interruptBoard("poke", "");
    Cpu12& cpu = f.board.cpu;
    f.board.bus.writeSlow = writeAndLowerTheLimit;
    cpu.a = 0x5A;
    EXPECT_EQ(cpu12Run(cpu, f.board.bus), Cpu12Event::None);
    EXPECT_EQ(f.board.ram[0x0040], 0x5A);
    EXPECT_EQ(cpu.pc, f.at("poke") + 3);
    EXPECT_EQ(cpu.x, 0);
}

} // namespace
