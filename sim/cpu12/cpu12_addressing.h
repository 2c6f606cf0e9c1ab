#pragma once
// The addressing modes: immediate, direct, extended and the indexed
// postbyte with all its forms.

#include "sim/cpu12/cpu12_bus.h"
#include "sim/cpu12/cpu12_cycles.h"

enum class Mode : uint8_t { Immediate, Direct, Extended, Indexed };

// Index registers by the postbyte's rr field: X, Y, SP, PC. By value, not
// by member pointer, so that the run loop can keep the registers in its own
// (machine) registers.
inline uint16_t indexRegister(const Cpu12& cpu, unsigned rr)
{
    switch (rr) {
    case 0: return cpu.x;
    case 1: return cpu.y;
    case 2: return cpu.sp;
    default: return cpu.pc;
    }
}

inline void setIndexRegister(Cpu12& cpu, unsigned rr, uint16_t value)
{
    switch (rr) {
    case 0: cpu.x = value; break;
    case 1: cpu.y = value; break;
    case 2: cpu.sp = value; break;
    default: cpu.pc = value; break;
    }
}

// PC as a base is the address of the next instruction: the PC after the
// postbyte and its extension, plus `pcBias`, the bytes of the instruction
// that still follow (move instructions pass the offsets the CPU uses).
inline uint16_t indexBase(const Cpu12& cpu, unsigned rr, int pcBias)
{
    return rr == 3 ? uint16_t(cpu.pc + pcBias) : indexRegister(cpu, rr);
}

// Decodes the postbyte at PC and its extension bytes. Returns the effective
// address, or for the indirect forms [n16,r] and [D,r] the address of the
// pointer, with `indirect` set.
inline uint16_t indexedLocation(Cpu12& cpu, Cpu12Bus& bus, int pcBias, bool& indirect)
{
    uint8_t xb = fetch8(cpu, bus);
    cpu.cycles += cpu12IndexedCycles[cpu.indexedRow][xb];
    indirect = false;
    if (!(xb & 0x20)) // rr0nnnnn: 5-bit signed offset
        return uint16_t(indexBase(cpu, xb >> 6, pcBias) + (xb & 0x0F) - (xb & 0x10));
    if ((xb & 0xE0) != 0xE0) { // rr1pnnnn: pre or post, by 1 to 8 either way
        int step = (xb & 0x08) ? (xb & 0x0F) - 16 : (xb & 0x0F) + 1;
        uint16_t before = indexRegister(cpu, xb >> 6);
        uint16_t after = uint16_t(before + step);
        setIndexRegister(cpu, xb >> 6, after);
        return (xb & 0x10) ? before : after;
    }
    int offset = 0;
    switch (xb & 7) { // 111rr0zs: 9 or 16-bit offsets; 111rr1aa: accumulator offsets
    case 0: offset = fetch8(cpu, bus); break;
    case 1: offset = fetch8(cpu, bus) - 256; break;
    case 3: indirect = true; [[fallthrough]];
    case 2: offset = fetch16(cpu, bus); break;
    case 4: offset = cpu.a; break;
    case 5: offset = cpu.b; break;
    case 7: indirect = true; [[fallthrough]];
    case 6: offset = cpu.a << 8 | cpu.b; break;
    }
    return uint16_t(indexBase(cpu, (xb >> 3) & 3, pcBias) + offset);
}

inline uint16_t indexedAddress(Cpu12& cpu, Cpu12Bus& bus, int pcBias = 0)
{
    bool indirect;
    uint16_t location = indexedLocation(cpu, bus, pcBias, indirect);
    return indirect ? read16(cpu, bus, location) : location;
}

// The operand's address for the memory modes; `pcBias` as for indexBase.
template <Mode M>
inline uint16_t operandAddress(Cpu12& cpu, Cpu12Bus& bus, int pcBias = 0)
{
    static_assert(M != Mode::Immediate);
    if constexpr (M == Mode::Direct)
        return fetch8(cpu, bus);
    else if constexpr (M == Mode::Extended)
        return fetch16(cpu, bus);
    else
        return indexedAddress(cpu, bus, pcBias);
}

// The operand itself, a byte or a word by W.
template <class W, Mode M>
inline W operand(Cpu12& cpu, Cpu12Bus& bus)
{
    if constexpr (M == Mode::Immediate)
        return fetchWidth<W>(cpu, bus);
    else
        return readWidth<W>(cpu, bus, operandAddress<M>(cpu, bus));
}
