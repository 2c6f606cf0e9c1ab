#pragma once
// The board's 64 KiB address space: the register block, RAM, and 64 KiB of
// flash in four 16 KiB pages, one of them seen through the paged window.

#include <cstdint>

#include "sim/chip/peripherals.h"
#include "sim/cpu12/cpu12.h"

constexpr uint16_t RegistersEnd = 0x0400;
constexpr uint16_t PartIdAddress = 0x001A;
constexpr uint16_t PartId = 0x0104;
constexpr uint16_t PageRegisterAddress = PpageAddress;
constexpr uint16_t RamStart = 0x2000;
constexpr uint16_t RamEnd = 0x4000;
constexpr uint16_t FlashStart = 0x4000;
constexpr uint16_t WindowStart = 0x8000;
constexpr uint16_t WindowEnd = 0xC000;
constexpr uint16_t MonitorStart = 0xF800;
constexpr uint16_t UserResetVector = 0xF7FE;

constexpr uint8_t FirstFlashPage = 0x3C;
constexpr int FlashPageCount = 4;
constexpr int FlashPageSize = 0x4000;
constexpr int FixedLowPage = 2;  // page 0x3E at 0x4000-0x7FFF
constexpr int FixedHighPage = 3; // page 0x3F at 0xC000-0xFFFF
// The monitor's code, 0xF800-0xFFFF, as an offset into page 0x3F.
constexpr int MonitorOffset = MonitorStart - WindowEnd;

constexpr uint8_t ErasedByte = 0xFF;
constexpr uint32_t NoWeakCell = 0x10000;

struct BoardMemory {
    uint8_t registers[RegistersEnd];
    uint8_t ram[RamEnd - RamStart];
    uint8_t flash[FlashPageCount][FlashPageSize];
    // A defective flash cell (a fault for tests): programming the byte at this
    // address leaves its bit 0 the wrong way round. NoWeakCell when sound.
    uint32_t weakCell;
    // The same defect where the chip's own check misses it: the write is
    // reported done, only reading back shows the wrong bit.
    uint32_t silentCell;
    // The modelled peripherals among the registers; the others are plain.
    Peripherals peripherals;
    // What the CPU core reads and writes through.
    Cpu12Bus bus;
};

enum class WriteResult : uint8_t {
    Done,
    Refused,       // flash through a byte or word write, or the monitor's code
    ProgramFailed, // a flash byte that did not take the wanted value
};

// Power-on: flash erased but for the monitor's code, RAM cleared, registers
// at their reset values, the bus wired up, the peripherals following `cpu`'s
// cycle counter and the oscillator at `oscillatorHz`.
void powerOnBoardMemory(BoardMemory& memory, Cpu12& cpu, uint32_t oscillatorHz = DefaultOscillatorHz);
// A reset: the register block back to its reset values, memory kept (the
// peripherals' reset is the board's, which owns the CPU they follow).
void resetRegisters(BoardMemory& memory);

uint8_t readMemory(const BoardMemory& memory, uint16_t address);
// A byte or word write: RAM and registers take it, flash refuses it.
WriteResult writeMemory(BoardMemory& memory, uint16_t address, uint8_t value);
// A block write: as writeMemory, but flash is programmed (bits only cleared).
WriteResult programMemory(BoardMemory& memory, uint16_t address, uint8_t value);

// Erases the page the page register selects, the monitor's code kept.
void erasePage(BoardMemory& memory);
// Erases the four pages, the monitor's code kept.
void eraseAllFlash(BoardMemory& memory);

// The flash page (0 to 3) the window shows for a page register value.
int windowPage(uint8_t pageRegister);
