// harnox-sim's CPU12 core on any memory image and registers, for a bounded
// number of instructions or until it stops, waits or stays on one
// instruction (a branch to itself, or a fuzzy-logic instruction that the
// core resumes step after step, 1,024 rule entries each): whatever the
// program does, the monitor's own code (0xF800-0xFFFF) never changes, and
// the core never reads or writes outside the board's memory.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "fuzz/monitor_code_image.h"
#include "sim/board_memory.h"
#include "sim/cpu12.h"

namespace {
constexpr int MaxInstructions = 512;
constexpr size_t HeaderBytes = 11; // PC, SP, X and Y, then A, B and CCR

uint16_t wordAt(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size <= HeaderBytes) return 0;
    static BoardMemory memory;
    static Cpu12 cpu;
    static const MonitorCodeImage monitorCode;
    powerOnBoardMemory(memory, cpu);
    // The image: RAM first, then the flash pages below the monitor's code;
    // the page register from the last byte.
    const uint8_t* image = data + HeaderBytes;
    size_t left = size - HeaderBytes - 1;
    const size_t ram = std::min(left, sizeof memory.ram);
    std::memcpy(memory.ram, image, ram);
    image += ram;
    left -= ram;
    for (int page = 0; page < FlashPageCount && left > 0; ++page) {
        const size_t room = page == FixedHighPage ? static_cast<size_t>(MonitorOffset) : FlashPageSize;
        const size_t bytes = std::min(left, room);
        std::memcpy(memory.flash[page], image, bytes);
        image += bytes;
        left -= bytes;
    }
    writeMemory(memory, PageRegisterAddress, data[size - 1]);

    cpu12Reset(cpu, memory.bus);
    cpu.pc = wordAt(data);
    cpu.sp = wordAt(data + 2);
    cpu.x = wordAt(data + 4);
    cpu.y = wordAt(data + 6);
    cpu.a = data[8];
    cpu.b = data[9];
    cpu.ccr = data[10];
    for (int i = 0; i < MaxInstructions && !cpu.stopped && !cpu.waiting; ++i) {
        const uint16_t pc = cpu.pc;
        cpu12Step(cpu, memory.bus);
        if (cpu.pc == pc) break;
    }
    FUZZ_CHECK(std::memcmp(&memory.flash[FixedHighPage][MonitorOffset], monitorCode.bytes, MonitorCodeSize) == 0);
    return 0;
}
