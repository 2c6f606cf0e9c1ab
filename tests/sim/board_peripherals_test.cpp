// The board around the core: programs for the chip, assembled at test time,
// on a board in this process, with their interrupts counted over simulated
// time: the PLL's start-up and the real-time interrupt, WAI, the timer, SCI1
// and the watchdog.
#include <gtest/gtest.h>

#include <string>

#include "tests/sim/board_program.h"

namespace {
constexpr uint64_t Millisecond = 1000000;
constexpr uint64_t Second = 1000 * Millisecond;
constexpr uint16_t Count = 0x2000;  // the handler's count, a word
constexpr uint16_t Wakes = 0x2002;  // the idle loop's, a word
constexpr uint16_t Ready = 0x2004;  // set once the program is set up
constexpr uint8_t ResetStatus = 0x0C;

// Counts in the handler at `vector`, whose flag the clearing code clears.
std::string countingProgram(const std::string& setup, uint16_t vector, const std::string& clearFlag)
{
    return "start:\tlds #0x3F00\n"
           "\tmovw #0, 0x2000\n"
           "\tmovw #0, 0x2002\n" +
           setup +
           "\tmovb #1, 0x2004\n"
           "\tcli\n"
           "idle:\twai\n"
           "\tldx 0x2002\n"
           "\tinx\n"
           "\tstx 0x2002\n"
           "\tbra idle\n"
           "handler:\n" +
           clearFlag +
           "\tldx 0x2000\n"
           "\tinx\n"
           "\tstx 0x2000\n"
           "\trti\n" +
           vectorTable({{vector, "handler"}, {0xF7FE, "start"}});
}

struct CountCase {
    const char* what;
    std::string setup;
    uint16_t vector;
    std::string clearFlag;
    uint64_t busHz;  // once set up
    double perSecond; // the interrupts a second the registers give
};

// (RTR3:0 + 1) * 2^(RTR6:4 + 9) OSCCLK ticks at 25 MHz: RTICTL 0x49 is
// 10 * 8192 ticks, 3.2768 ms.
const std::string pllStartUp = "\tmovb #0x02, 0x0034\n" // SYNR: PLLCLK = 2 * 25 MHz * 3 / 2
                               "\tmovb #0x01, 0x0035\n" // REFDV
                               "lock:\tbrclr 0x0037, #0x08, lock\n"
                               "\tbset 0x0039, #0x80\n"; // PLLSEL: the bus at 37.5 MHz

const std::vector<CountCase> countCases = {
    {"the real-time interrupt after the PLL's lock",
     pllStartUp + "\tmovb #0x49, 0x003B\n\tbset 0x0038, #0x80\n", 0xF7F0, "\tmovb #0x80, 0x0037\n", 37500000,
     25e6 / (10 * 8192)},
    {"the real-time interrupt on the oscillator's clock", "\tmovb #0x7F, 0x003B\n\tbset 0x0038, #0x80\n", 0xF7F0,
     "\tmovb #0x80, 0x0037\n", 12500000, 25e6 / (16 * 65536)},
    {"output compare 0 every 5000 counts at the bus clock / 8",
     "\tmovb #0x01, 0x0040\n\tmovb #0x03, 0x004D\n\tmovb #0x01, 0x004C\n\tmovb #0x80, 0x0046\n"
     "\tldd 0x0044\n\taddd #5000\n\tstd 0x0050\n",
     0xF7EE, "\tldd 0x0050\n\taddd #5000\n\tstd 0x0050\n\tmovb #0x01, 0x004E\n", 12500000, 12.5e6 / 8 / 5000},
    {"output compare 7 resetting the counter at 12499",
     "\tmovb #0x80, 0x0040\n\tmovw #12499, 0x005E\n\tmovb #0x08, 0x004D\n\tmovb #0x80, 0x004C\n"
     "\tmovb #0x80, 0x0046\n",
     0xF7E0, "\tmovb #0x80, 0x004E\n", 12500000, 12.5e6 / 12500},
    {"the overflow at the bus clock / 4", "\tmovb #0x82, 0x004D\n\tmovb #0x80, 0x0046\n", 0xF7DE,
     "\tmovb #0x80, 0x004F\n", 12500000, 12.5e6 / 4 / 65536},
    {"the fast flag clear by writing the compare",
     "\tmovb #0x01, 0x0040\n\tmovb #0x03, 0x004D\n\tmovb #0x01, 0x004C\n\tmovb #0x90, 0x0046\n"
     "\tldd 0x0044\n\taddd #5000\n\tstd 0x0050\n",
     0xF7EE, "\tldd 0x0050\n\taddd #5000\n\tstd 0x0050\n", 12500000, 12.5e6 / 8 / 5000},
};
} // namespace

TEST(BoardPeripherals, InterruptsCountedOverOneSimulatedSecondAsTheRegistersGive)
{
    for (const CountCase& c : countCases) {
        SCOPED_TRACE(c.what);
        const BoardProgram program(countingProgram(c.setup, c.vector, c.clearFlag));
        ASSERT_TRUE(program.built()) << program.log();
        const auto board = runningBoard(program);
        ASSERT_TRUE(runUntilByte(*board, Ready, 1, 10 * Millisecond));
        EXPECT_EQ(busHz(board->memory.peripherals.clock), c.busHz);
        const uint16_t counted = wordAt(*board, Count);
        const uint16_t woken = wordAt(*board, Wakes);
        runFor(*board, Second);
        const int perSecond = wordAt(*board, Count) - counted;
        EXPECT_GE(perSecond, static_cast<int>(c.perSecond));
        EXPECT_LE(perSecond, static_cast<int>(c.perSecond) + 1);
        // Each interrupt ends one WAI of the idle loop, and nothing else does.
        EXPECT_NEAR(wordAt(*board, Wakes) - woken, perSecond, 1);
    }
}

TEST(BoardPeripherals, ThePllIsSelectedOnlyOnceLockedHalfAMillisecondAfterItsChange)
{
    const BoardProgram program(countingProgram(pllStartUp, 0xF7F0, ""));
    ASSERT_TRUE(program.built()) << program.log();
    const auto board = runningBoard(program);
    ASSERT_TRUE(runUntilByte(*board, Ready, 1, 10 * Millisecond));
    EXPECT_GE(simulatedNanoseconds(*board), LockNanoseconds);
    EXPECT_LT(simulatedNanoseconds(*board), LockNanoseconds + 100000) << "a slice of the test at the most";
    EXPECT_EQ(readMemory(board->memory, ClkselAddress), Pllsel);
    EXPECT_EQ(readMemory(board->memory, CrgflgAddress), Lock);

    // Selected before the lock, the PLL stays off the bus.
    writeMemory(board->memory, SynrAddress, 0x05);
    EXPECT_EQ(readMemory(board->memory, CrgflgAddress), 0);
    writeMemory(board->memory, ClkselAddress, 0);
    writeMemory(board->memory, ClkselAddress, Pllsel);
    EXPECT_EQ(readMemory(board->memory, ClkselAddress), 0);
    EXPECT_EQ(busHz(board->memory.peripherals.clock), 12500000u);
}

TEST(BoardPeripherals, TheWatchdogResetsTheBoardWhenTheProgramStopsFeedingIt)
{
    // COPCTL CR = 1: 2^14 OSCCLK ticks, 655 us; the program feeds it 200
    // times every 300 cycles or so (24 us), then no more. The byte it sent
    // first on SCI1 has left before the reset.
    const BoardProgram program("start:\tlds #0x3F00\n"
                               "\tmovb #81, 0x00D1\n"
                               "\tmovb #0x08, 0x00D3\n"
                               "\tmovb #0x21, 0x00D7\n"
                               "\tmovb #0x01, 0x003C\n"
                               "\tldy #200\n"
                               "feed:\tmovb #0x55, 0x003F\n"
                               "\tmovb #0xAA, 0x003F\n"
                               "\tldx #100\n"
                               "delay:\tdbne x, delay\n"
                               "\tdbne y, feed\n"
                               "\tmovb #1, 0x2004\n"
                               "hang:\tbra hang\n" +
                               vectorTable({{0xF7FE, "start"}}));
    ASSERT_TRUE(program.built()) << program.log();
    const auto board = runningBoard(program);
    runFor(*board, 100 * Millisecond);
    EXPECT_FALSE(board->monitor.running);
    EXPECT_EQ(readMemory(board->memory, Ready), 1) << "reset only once it was no longer fed";
    EXPECT_EQ(board->cpu.pc, program.at("start"));
    ASSERT_EQ(board->reply.count, 3);
    EXPECT_EQ(board->reply.bytes[1], ResetStatus);
    EXPECT_EQ(readMemory(board->memory, CopctlAddress), 0) << "off again after the reset";
    const Sci& sci = board->memory.peripherals.sci1;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sci.sent), static_cast<size_t>(sci.sentCount)), "!");
}

namespace {
// SCI1 at 9600 baud on the 12.5 MHz bus, as in the console program.
const std::string sciAt9600 = "\tmovb #0, 0x00D0\n\tmovb #81, 0x00D1\n";
constexpr uint64_t FrameCycles = 10 * 16 * 81;

std::string sent(const Board& board)
{
    const Sci& sci = board.memory.peripherals.sci1;
    return std::string(reinterpret_cast<const char*>(sci.sent), static_cast<size_t>(sci.sentCount));
}
} // namespace

TEST(BoardPeripherals, HelloLeavesSci1AtTheLinesPaceThenTypedBytesAreEchoedByTheReceiveInterrupt)
{
    const BoardProgram program(ConsoleProgramSource);
    ASSERT_TRUE(program.built()) << program.log();
    const auto board = runningBoard(program);
    const Sci& sci = board->memory.peripherals.sci1;
    while (sci.sentCount < 5 && simulatedNanoseconds(*board) < 100 * Millisecond) monitorRunSlice(*board, 100);
    EXPECT_EQ(sent(*board), "hello");
    const uint64_t lineCycles = 5 * FrameCycles;
    EXPECT_GE(board->cpu.cycles, lineCycles);
    EXPECT_LT(board->cpu.cycles, lineCycles + 1000);

    const uint8_t typed[] = {'a', 'b', 'c'};
    sciType(board->memory.peripherals, typed, 3);
    runFor(*board, 10 * Millisecond);
    EXPECT_EQ(sent(*board), "helloabc");
}

TEST(BoardPeripherals, BytesThatComeWhileTheLastIsUnreadOverrun)
{
    const BoardProgram program("start:\tlds #0x3F00\n" + sciAt9600 + "\tmovb #0x04, 0x00D3\nidle:\tbra idle\n" +
                               vectorTable({{0xF7FE, "start"}}));
    ASSERT_TRUE(program.built()) << program.log();
    const auto board = runningBoard(program);
    runFor(*board, Millisecond);
    const uint8_t typed[] = {'a', 'b', 'c'};
    sciType(board->memory.peripherals, typed, 3);
    runFor(*board, 10 * Millisecond);
    EXPECT_EQ(readMemory(board->memory, Sci1Address + Scisr1Offset), Tdre | Tc | Rdrf | Overrun);
    EXPECT_EQ(readMemory(board->memory, Sci1Address + ScidrlOffset), 'a');
    EXPECT_EQ(readMemory(board->memory, Sci1Address + Scisr1Offset), Tdre | Tc | Rdrf | Overrun)
        << "the monitor's read leaves the flags";
}

TEST(BoardPeripherals, TheCounterReadsAsTheCyclesGoneByGiveAtItsPrescaler)
{
    struct Case {
        const char* what;
        uint8_t tscr2;
        uint16_t tc7; // with TIOS 7 set
        uint64_t cycles;
        uint16_t count;
    } cases[] = {
        {"bus clock", 0x00, 0, 1234, 1234},
        {"bus clock / 4", 0x02, 0, 4003, 1000},
        {"bus clock / 128", 0x07, 0, 128 * 70000, 70000 - 65536},
        {"reset after channel 7 at 99", Tcre, 99, 250, 50},
        {"channel 7 without TCRE", 0x00, 99, 250, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        powerOnBoard(board);
        BoardMemory& memory = board.memory;
        writeMemory(memory, TiosAddress, c.tc7 != 0 ? 0x80 : 0x00);
        writeMemory(memory, Tc0Address + 14, static_cast<uint8_t>(c.tc7 >> 8));
        writeMemory(memory, Tc0Address + 15, static_cast<uint8_t>(c.tc7));
        writeMemory(memory, Tscr2Address, c.tscr2);
        writeMemory(memory, Tscr1Address, Ten);
        board.cpu.cycles += c.cycles;
        EXPECT_EQ(wordAt(board, TcntAddress), c.count);
    }
}

TEST(BoardPeripherals, AHaltInWaiOrStopLeavesTheProgramPastItWithItsStackAsBefore)
{
    for (const char* instruction : {"wai", "stop"}) {
        SCOPED_TRACE(instruction);
        // STOP needs S clear: TAP with A = 0 clears the CCR.
        const BoardProgram program(std::string("start:\tlds #0x3F00\n\tclra\n\ttap\n\tsei\nidle:\t") + instruction +
                                   "\npast:\tbra idle\n" + vectorTable({{0xF7FE, "start"}}));
        ASSERT_TRUE(program.built()) << program.log();
        const auto board = runningBoard(program);
        for (int halt = 0; halt < 3; ++halt) {
            // A stopped CPU lets no time pass: run by slices until it is.
            for (int slice = 0; slice < 10 && !board->cpu.waiting && !board->cpu.stopped; ++slice)
                monitorRunSlice(*board, 1000);
            ASSERT_TRUE(board->cpu.waiting || board->cpu.stopped);
            monitorReceive(*board, 0xB3);
            EXPECT_EQ(board->cpu.sp, 0x3F00);
            EXPECT_EQ(board->cpu.pc, program.at("past"));
            board->monitor.running = true;
        }
    }
}
