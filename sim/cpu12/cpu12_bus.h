#pragma once
// The core's memory accesses: bytes through the block pointers or the slow
// callbacks, words high byte first, instruction fetch and the stack.

#include "sim/cpu12/cpu12.h"

// An access that goes to the callbacks, which find the running CPU's cycles
// in the CPU the board holds. Kept out of the run loop, whose copy of the
// registers stays in machine registers.
[[gnu::noinline]] inline uint8_t readSlowly(Cpu12Bus& bus, uint64_t cycles, uint16_t address)
{
    bus.cpu->cycles = cycles;
    return bus.readSlow(bus.context, address);
}

[[gnu::noinline]] inline void writeSlowly(Cpu12Bus& bus, uint64_t cycles, uint16_t address, uint8_t value)
{
    bus.cpu->cycles = cycles;
    bus.writeSlow(bus.context, address, value);
}

inline uint8_t read8(Cpu12& cpu, Cpu12Bus& bus, uint16_t address)
{
    const uint8_t* block = bus.readBlocks[address >> 8];
    if (block) [[likely]]
        return block[address & 0xFF];
    return readSlowly(bus, cpu.cycles, address);
}

inline void write8(Cpu12& cpu, Cpu12Bus& bus, uint16_t address, uint8_t value)
{
    uint8_t* block = bus.writeBlocks[address >> 8];
    if (block) [[likely]]
        block[address & 0xFF] = value;
    else
        writeSlowly(bus, cpu.cycles, address, value);
}

inline uint16_t read16(Cpu12& cpu, Cpu12Bus& bus, uint16_t address)
{
    const uint8_t* block = bus.readBlocks[address >> 8];
    if (block && (address & 0xFF) != 0xFF) [[likely]]
        return uint16_t(block[address & 0xFF] << 8 | block[(address & 0xFF) + 1]);
    return uint16_t(read8(cpu, bus, address) << 8 | read8(cpu, bus, uint16_t(address + 1)));
}

inline void write16(Cpu12& cpu, Cpu12Bus& bus, uint16_t address, uint16_t value)
{
    write8(cpu, bus, address, uint8_t(value >> 8));
    write8(cpu, bus, uint16_t(address + 1), uint8_t(value));
}

inline uint8_t fetch8(Cpu12& cpu, Cpu12Bus& bus)
{
    return read8(cpu, bus, cpu.pc++);
}

// Reads the word at `pointer` and moves the pointer past it.
inline uint16_t read16Advancing(Cpu12& cpu, Cpu12Bus& bus, uint16_t& pointer)
{
    uint16_t value = read16(cpu, bus, pointer);
    pointer = uint16_t(pointer + 2);
    return value;
}

inline uint16_t fetch16(Cpu12& cpu, Cpu12Bus& bus)
{
    return read16Advancing(cpu, bus, cpu.pc);
}

inline void push8(Cpu12& cpu, Cpu12Bus& bus, uint8_t value)
{
    write8(cpu, bus, --cpu.sp, value);
}

inline void push16(Cpu12& cpu, Cpu12Bus& bus, uint16_t value)
{
    cpu.sp -= 2;
    write16(cpu, bus, cpu.sp, value);
}

inline uint8_t pull8(Cpu12& cpu, Cpu12Bus& bus)
{
    return read8(cpu, bus, cpu.sp++);
}

inline uint16_t pull16(Cpu12& cpu, Cpu12Bus& bus)
{
    return read16Advancing(cpu, bus, cpu.sp);
}

// Byte or word by the type W.
template <class W>
inline W readWidth(Cpu12& cpu, Cpu12Bus& bus, uint16_t address)
{
    if constexpr (sizeof(W) == 1)
        return read8(cpu, bus, address);
    else
        return read16(cpu, bus, address);
}

template <class W>
inline void writeWidth(Cpu12& cpu, Cpu12Bus& bus, uint16_t address, W value)
{
    if constexpr (sizeof(W) == 1)
        write8(cpu, bus, address, value);
    else
        write16(cpu, bus, address, value);
}

template <class W>
inline W fetchWidth(Cpu12& cpu, Cpu12Bus& bus)
{
    if constexpr (sizeof(W) == 1)
        return fetch8(cpu, bus);
    else
        return fetch16(cpu, bus);
}
