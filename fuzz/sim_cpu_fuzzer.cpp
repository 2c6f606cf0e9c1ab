// harnox-sim's CPU12 core on any memory image and registers: one single
// step, as the monitor takes it, then the run loop, as a running program
// takes it, for a bounded number of bus cycles or until it stops or waits:
// whatever the program does, the monitor's own code (0xF800-0xFFFF) never
// changes, and the core never reads or writes outside the board's memory.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "fuzz/monitor_code_image.h"
#include "sim/board/board_memory.h"
#include "sim/cpu12/cpu12.h"

namespace {
// Some 500 instructions.
constexpr uint64_t MaxCycles = 2048;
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
    const uint64_t end = cpu.cycles + MaxCycles;
    cpu12Step(cpu, memory.bus);
    // A run also ends at a BGND, after an instruction that may unmask an
    // interrupt, or where a register of the board's asks for a look.
    while (!cpu.stopped && !cpu.waiting && cpu.cycles < end) {
        cpu.runUntil = end;
        cpu12Run(cpu, memory.bus);
    }
    FUZZ_CHECK(std::memcmp(&memory.flash[FixedHighPage][MonitorOffset], monitorCode.bytes, MonitorCodeSize) == 0);
    return 0;
}
