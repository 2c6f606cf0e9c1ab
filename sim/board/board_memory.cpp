#include "sim/board/board_memory.h"

#include <cstring>

#include "sim/board/monitor_code.h"

namespace {
constexpr int BlockSize = 256;

struct FlashPlace {
    int page; // 0 to 3, or -1 when the address is not flash
    int offset;
};

FlashPlace locateFlash(const BoardMemory& memory, uint16_t address)
{
    if (address < FlashStart) return {-1, 0};
    if (address < WindowStart) return {FixedLowPage, address - FlashStart};
    if (address < WindowEnd) return {windowPage(memory.registers[PageRegisterAddress]), address - WindowStart};
    return {FixedHighPage, address - WindowEnd};
}

bool isMonitorCode(FlashPlace place) { return place.page == FixedHighPage && place.offset >= MonitorOffset; }

// The direct blocks of the CPU's bus: RAM, the registers past the first
// block, flash for reads (the window as the page register selects), but a
// block that a forced comparator of the debug module watches goes to the
// callbacks.
void mapBlock(BoardMemory& memory, int block)
{
    Cpu12Bus& bus = memory.bus;
    const uint16_t address = static_cast<uint16_t>(block * BlockSize);
    const bool watched = watchesBlock(memory.peripherals, block);
    const bool ram = address >= RamStart && address < RamEnd;
    // Past the first block, which holds the peripherals and the page
    // register, the registers are plain.
    const bool plainRegisters = address >= BlockSize && address < RegistersEnd;
    bus.writeBlocks[block] = watched        ? nullptr
                             : ram            ? memory.ram + (address - RamStart)
                             : plainRegisters ? memory.registers + address
                                              : nullptr;
    const FlashPlace place = locateFlash(memory, address);
    bus.readBlocks[block] = watched                 ? nullptr
                            : ram || plainRegisters ? bus.writeBlocks[block]
                            : place.page >= 0       ? &memory.flash[place.page][place.offset]
                                                    : nullptr;
}

void mapBlocks(BoardMemory& memory, int start, int end)
{
    for (int block = start / BlockSize; block < end / BlockSize; ++block) mapBlock(memory, block);
}

// The CPU's accesses outside the direct blocks: registers and unmapped space.
uint8_t readSlow(void* context, uint16_t address)
{
    BoardMemory& memory = *static_cast<BoardMemory*>(context);
    watchCpuAccess(memory.peripherals, address, BusAccess::Read);
    if (isPeripheralRegister(address)) return readPeripheral(memory.peripherals, address);
    return readMemory(memory, address);
}

// Registers, and RAM in a block the debug module watches; a CPU write to
// the flash array goes nowhere: programming takes the monitor.
void writeSlow(void* context, uint16_t address, uint8_t value)
{
    BoardMemory& memory = *static_cast<BoardMemory*>(context);
    watchCpuAccess(memory.peripherals, address, BusAccess::Write);
    writeMemory(memory, address, value);
}

void wireBus(BoardMemory& memory)
{
    Cpu12Bus& bus = memory.bus;
    bus.context = &memory;
    bus.readSlow = readSlow;
    bus.writeSlow = writeSlow;
}

void eraseFlashPage(BoardMemory& memory, int page)
{
    const int size = page == FixedHighPage ? MonitorOffset : FlashPageSize;
    std::memset(memory.flash[page], ErasedByte, static_cast<size_t>(size));
}
} // namespace

int windowPage(uint8_t pageRegister) { return pageRegister % FlashPageCount; }

void powerOnBoardMemory(BoardMemory& memory, Cpu12& cpu, uint32_t oscillatorHz)
{
    std::memset(memory.ram, 0, sizeof memory.ram);
    std::memset(memory.flash, ErasedByte, sizeof memory.flash);
    writeMonitorCode(&memory.flash[FixedHighPage][MonitorOffset]);
    memory.weakCell = NoWeakCell;
    memory.silentCell = NoWeakCell;
    // The debug module's registers, which say how the bus is mapped.
    memory.peripherals.registers = memory.registers;
    resetRegisters(memory);
    wireBus(memory);
    powerOnPeripherals(memory.peripherals, memory.registers, &cpu, oscillatorHz);
}

void resetRegisters(BoardMemory& memory)
{
    std::memset(memory.registers, 0, sizeof memory.registers);
    memory.registers[PartIdAddress] = PartId >> 8;
    memory.registers[PartIdAddress + 1] = PartId & 0xFF;
    mapBlocks(memory, 0, 0x10000);
}

uint8_t readMemory(const BoardMemory& memory, uint16_t address)
{
    if (isPeripheralRegister(address)) return peekPeripheral(memory.peripherals, address);
    if (address < RegistersEnd) return memory.registers[address];
    if (address >= RamStart && address < RamEnd) return memory.ram[address - RamStart];
    const FlashPlace place = locateFlash(memory, address);
    return place.page >= 0 ? memory.flash[place.page][place.offset] : 0x00;
}

WriteResult writeMemory(BoardMemory& memory, uint16_t address, uint8_t value)
{
    if (address < RegistersEnd) {
        // The part identification word is read-only.
        if (address == PartIdAddress || address == PartIdAddress + 1) return WriteResult::Done;
        if (isPeripheralRegister(address)) {
            writePeripheral(memory.peripherals, address, value);
            if (address >= Dbgc1Address && address <= DebugModuleEnd) mapBlocks(memory, 0, 0x10000);
            return WriteResult::Done;
        }
        memory.registers[address] = value;
        if (address == PageRegisterAddress) mapBlocks(memory, WindowStart, WindowEnd);
        return WriteResult::Done;
    }
    if (address >= RamStart && address < RamEnd) {
        memory.ram[address - RamStart] = value;
        return WriteResult::Done;
    }
    return locateFlash(memory, address).page >= 0 ? WriteResult::Refused : WriteResult::Done;
}

WriteResult programMemory(BoardMemory& memory, uint16_t address, uint8_t value)
{
    const FlashPlace place = locateFlash(memory, address);
    if (place.page < 0) return writeMemory(memory, address, value);
    if (isMonitorCode(place)) return WriteResult::Refused;
    uint8_t* cell = &memory.flash[place.page][place.offset];
    // Programming only clears bits: a 1 wanted over a 0 stays 0.
    *cell &= value;
    if (address == memory.weakCell) *cell ^= 0x01;
    const WriteResult result = *cell == value ? WriteResult::Done : WriteResult::ProgramFailed;
    if (address == memory.silentCell) *cell ^= 0x01;
    return result;
}

void erasePage(BoardMemory& memory) { eraseFlashPage(memory, windowPage(memory.registers[PageRegisterAddress])); }

void eraseAllFlash(BoardMemory& memory)
{
    for (int page = 0; page < FlashPageCount; ++page) eraseFlashPage(memory, page);
}
