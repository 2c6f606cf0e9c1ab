// board-bench: the CPU12 core on the whole board, its peripherals behind
// the register block and a real-time interrupt ticking, run in the monitor's
// slices as harnox-sim runs a program; prints the instructions executed per
// second, the best of five runs, and fails below the goal of 250 million.

#include <chrono>
#include <cstdio>

#include "sim/board/monitor.h"

namespace {

// At 0x2000, assembled with m68hc11-as -m68hc12:
//   start: lds #$3F80
//          movb #$33,RTICTL / movb #$80,CRGINT / cli   ; a tick every 16384 OSCCLK cycles
//          ldx #$3000
//   outer: ldy #$1000
//   loop:  ldaa 0,x / adda #1 / staa 1,x+
//          ldd 2,sp / addd #3 / std 2,sp
//          cpx #$3F00 / bne skip / ldx #$3000
//   skip:  dbne y,loop
//          bra outer
//   tick:  movb #$80,CRGFLG / ldx $2100 / inx / stx $2100 / rti
constexpr uint8_t TickingProgram[] = {
    0xCF, 0x3F, 0x80, 0x18, 0x0B, 0x33, 0x00, 0x3B, 0x18, 0x0B, 0x80, 0x00, 0x38, 0x10, 0xEF, 0xCE,
    0x30, 0x00, 0xCD, 0x10, 0x00, 0xA6, 0x00, 0x8B, 0x01, 0x6A, 0x30, 0xEC, 0x82, 0xC3, 0x00, 0x03,
    0x6C, 0x82, 0x8E, 0x3F, 0x00, 0x26, 0x03, 0xCE, 0x30, 0x00, 0x04, 0x36, 0xE8, 0x20, 0xE3, 0x18,
    0x0B, 0x80, 0x00, 0x37, 0xFE, 0x21, 0x00, 0x08, 0x7E, 0x21, 0x00, 0x0B,
};
constexpr uint16_t ProgramAddress = 0x2000;
constexpr uint16_t TickHandler = 0x202F;
constexpr uint16_t TickCount = 0x2100;
constexpr uint16_t RtiProgramVector = RealTimeInterruptVector - ProgramVectorOffset;
constexpr uint64_t CalibrationCycles = 20'000'000;
constexpr uint64_t Cycles = 250'000'000;
constexpr int Runs = 5; // the best of them counts, the machine being shared
constexpr double GoalMillions = 250;

void programWord(Board& board, uint16_t address, uint16_t word)
{
    programMemory(board.memory, address, static_cast<uint8_t>(word >> 8));
    programMemory(board.memory, static_cast<uint16_t>(address + 1), static_cast<uint8_t>(word & 0xFF));
}

unsigned wordOf(const Board& board, uint16_t address)
{
    return unsigned(readMemory(board.memory, address)) << 8 | readMemory(board.memory, static_cast<uint16_t>(address + 1));
}

// Powered on with the program in RAM, its vectors in flash, running.
void prepare(Board& board)
{
    powerOnBoard(board);
    for (uint16_t i = 0; i < sizeof TickingProgram; ++i)
        writeMemory(board.memory, static_cast<uint16_t>(ProgramAddress + i), TickingProgram[i]);
    programWord(board, RtiProgramVector, TickHandler);
    programWord(board, UserResetVector, ProgramAddress);
    resetBoard(board);
    board.monitor.running = true;
}

// The program's instructions a cycle, ticks and all, stepped.
double instructionsPerCycle(Board& board)
{
    prepare(board);
    long instructions = 0;
    while (board.cpu.cycles < CalibrationCycles) {
        cpu12Step(board.cpu, board.memory.bus);
        runDueEvents(board.memory.peripherals);
        ++instructions;
    }
    return double(instructions) / double(board.cpu.cycles);
}

} // namespace

int main()
{
    static Board board;
    const double perCycle = instructionsPerCycle(board);

    double best = 1e30;
    for (int run = 0; run < Runs; ++run) {
        prepare(board);
        const auto start = std::chrono::steady_clock::now();
        while (board.cpu.cycles < Cycles) monitorRunSlice(board);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed.count() < best) best = elapsed.count();
    }
    const double instructions = perCycle * double(board.cpu.cycles);
    const double millions = instructions / best / 1e6;
    std::printf("board: %.0f instructions (%llu cycles, %u real-time interrupts) per run, the best of %d: %.1f million"
                " instructions per second (goal %.0f)\n",
                instructions, static_cast<unsigned long long>(board.cpu.cycles), wordOf(board, TickCount), Runs,
                millions, GoalMillions);
    return millions >= GoalMillions ? 0 : 1;
}
