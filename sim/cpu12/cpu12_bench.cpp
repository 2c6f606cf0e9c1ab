// cpu12-bench: runs a loop of loads, stores, arithmetic and branches from
// RAM in cpu12Run, the register block behind the slow callbacks as on the
// board, and prints the instructions executed per second; it fails below
// the core's goal of 250 million.

#include "sim/cpu12/cpu12.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// At 0x2000, assembled with m68hc11-as -m68hc12:
//   start: ldx #$3000
//   outer: ldy #$1000
//   loop:  ldaa 0,x / adda #1 / staa 1,x+
//          ldd 2,sp / addd #3 / std 2,sp
//          cpx #$3F00 / bne skip / ldx #$3000
//   skip:  dbne y,loop
//          bra outer
constexpr uint8_t LoopProgram[] = {
    0xCE, 0x30, 0x00, 0xCD, 0x10, 0x00, 0xA6, 0x00, 0x8B, 0x01, 0x6A, 0x30,
    0xEC, 0x82, 0xC3, 0x00, 0x03, 0x6C, 0x82, 0x8E, 0x3F, 0x00, 0x26, 0x03,
    0xCE, 0x30, 0x00, 0x04, 0x36, 0xE8, 0x20, 0xE3,
};
constexpr uint16_t ProgramAddress = 0x2000;
constexpr uint64_t Cycles = 250'000'000;
constexpr int Runs = 5;
constexpr double GoalMillions = 250;
constexpr int RegisterBlocks = 4; // 0x0000-0x03FF

uint8_t memory[0x10000];

uint8_t readRegister(void*, uint16_t address)
{
    return memory[address];
}

void writeRegister(void*, uint16_t address, uint8_t value)
{
    memory[address] = value;
}

// Counts the instructions of one pass through the loop and their cycles.
struct LoopCount {
    long instructions;
    uint64_t cycles;
};

LoopCount countOnePass(Cpu12Bus& bus)
{
    Cpu12 cpu;
    cpu12Reset(cpu, bus);
    cpu.sp = 0x3F80;
    LoopCount count{0, 0};
    uint16_t outer = ProgramAddress + 3;
    do {
        cpu12Step(cpu, bus);
        ++count.instructions;
    } while (cpu.pc != outer);
    count.instructions = 0;
    cpu.cycles = 0;
    do {
        cpu12Step(cpu, bus);
        ++count.instructions;
    } while (cpu.pc != outer);
    count.cycles = cpu.cycles;
    return count;
}

} // namespace

int main()
{
    Cpu12Bus bus{};
    for (int block = RegisterBlocks; block < 256; ++block) {
        bus.readBlocks[block] = memory + block * 256;
        bus.writeBlocks[block] = memory + block * 256;
    }
    bus.readSlow = readRegister;
    bus.writeSlow = writeRegister;
    std::memcpy(memory + ProgramAddress, LoopProgram, sizeof LoopProgram);
    memory[0xFFFE] = ProgramAddress >> 8;
    memory[0xFFFF] = ProgramAddress & 0xFF;

    // The loop's instructions per cycle, from one pass stepped.
    const LoopCount pass = countOnePass(bus);
    const double instructions = double(Cycles) * pass.instructions / pass.cycles;

    // The best of a few runs, as the machine may be busy with other work.
    Cpu12 cpu;
    cpu12Reset(cpu, bus);
    cpu.sp = 0x3F80;
    double best = 0;
    for (int run = 0; run < Runs; ++run) {
        cpu.runUntil = cpu.cycles + Cycles;
        auto start = std::chrono::steady_clock::now();
        cpu12Run(cpu, bus);
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::max(best, instructions / elapsed.count() / 1e6);
    }
    std::printf("cpu12: %.0f instructions (%llu cycles) per run, the best of %d: %.1f million instructions"
                " per second (goal %.0f)\n",
                instructions, static_cast<unsigned long long>(Cycles), Runs, best, GoalMillions);
    const double millions = best;
    return millions >= GoalMillions ? 0 : 1;
}
