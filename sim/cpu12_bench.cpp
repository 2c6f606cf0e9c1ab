// cpu12-bench: runs a loop of loads, stores, arithmetic and branches from
// RAM and prints the instructions executed per second in run mode.

#include "sim/cpu12.h"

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
constexpr long Instructions = 200'000'000;

uint8_t memory[0x10000];

uint8_t readNothing(void*, uint16_t)
{
    return 0xFF;
}

void writeNothing(void*, uint16_t, uint8_t) {}

} // namespace

int main()
{
    Cpu12Bus bus{};
    for (int block = 0; block < 256; ++block) {
        bus.readBlocks[block] = memory + block * 256;
        bus.writeBlocks[block] = memory + block * 256;
    }
    bus.readSlow = readNothing;
    bus.writeSlow = writeNothing;
    std::memcpy(memory + ProgramAddress, LoopProgram, sizeof LoopProgram);
    memory[0xFFFE] = ProgramAddress >> 8;
    memory[0xFFFF] = ProgramAddress & 0xFF;

    Cpu12 cpu;
    cpu12Reset(cpu, bus);
    cpu.sp = 0x3F80;
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < Instructions; ++i)
        cpu12Step(cpu, bus);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("cpu12: %ld instructions in %.3f s: %.1f million instructions per second\n",
                Instructions, elapsed.count(), Instructions / elapsed.count() / 1e6);
    return 0;
}
