#pragma once
// The page-2 opcode map (after the 0x18 prefix), one instruction per case,
// and the instructions found only there: the moves and the MIN and MAX
// family. Every opcode the map leaves undefined traps. Inlined into the run
// loop.

#include "sim/cpu12/cpu12_operations.h"

namespace page2 {

using A = RegA;
using B = RegB;
using D = RegD;

template <class W>
inline void moveWidth(Cpu12& cpu, Cpu12Bus& bus, uint16_t from, uint16_t to)
{
    writeWidth<W>(cpu, bus, to, readWidth<W>(cpu, bus, from));
}

// In the moves an indexed destination's postbyte comes first. With PC as the
// base the CPU does not count from the next instruction as elsewhere: it
// counts from just past the postbyte in IMM-IDX and EXT-IDX and from two
// bytes past the instruction in IDX-EXT, so that an offset meant from the
// next instruction takes +1 (MOVB IMM-IDX), +2 (the other two -IDX forms) or
// -2 (IDX-EXT). In IDX-IDX both operands count from the next instruction.
template <class W>
inline Cpu12Event moveImmediateIndexed(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t to = indexedAddress(cpu, bus, 0);
    writeWidth<W>(cpu, bus, to, fetchWidth<W>(cpu, bus));
    return Cpu12Event::None;
}

template <class W>
inline Cpu12Event moveExtendedIndexed(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t to = indexedAddress(cpu, bus, 0);
    moveWidth<W>(cpu, bus, fetch16(cpu, bus), to);
    return Cpu12Event::None;
}

template <class W>
inline Cpu12Event moveIndexedIndexed(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t from = indexedAddress(cpu, bus, 1);
    uint16_t to = indexedAddress(cpu, bus, 0);
    moveWidth<W>(cpu, bus, from, to);
    return Cpu12Event::None;
}

template <class W>
inline Cpu12Event moveImmediateExtended(Cpu12& cpu, Cpu12Bus& bus)
{
    W value = fetchWidth<W>(cpu, bus);
    writeWidth<W>(cpu, bus, fetch16(cpu, bus), value);
    return Cpu12Event::None;
}

template <class W>
inline Cpu12Event moveExtendedExtended(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t from = fetch16(cpu, bus);
    moveWidth<W>(cpu, bus, from, fetch16(cpu, bus));
    return Cpu12Event::None;
}

template <class W>
inline Cpu12Event moveIndexedExtended(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t from = indexedAddress(cpu, bus, 4);
    moveWidth<W>(cpu, bus, from, fetch16(cpu, bus));
    return Cpu12Event::None;
}

// MINA, MAXA, MINM, MAXM: the flags of A minus M; the smaller or larger
// value goes to A or to memory.
template <bool Max, bool ToMemory>
inline Cpu12Event minMax8(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t address = indexedAddress(cpu, bus);
    uint8_t m = read8(cpu, bus, address);
    sub8(cpu.ccr, cpu.a, m, 0);
    bool aWins = Max ? cpu.a > m : cpu.a < m;
    if (ToMemory && aWins)
        write8(cpu, bus, address, cpu.a);
    if (!ToMemory && !aWins)
        cpu.a = m;
    return Cpu12Event::None;
}

// EMIND, EMAXD, EMINM, EMAXM: the same with D and a word.
template <bool Max, bool ToMemory>
inline Cpu12Event minMax16(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t address = indexedAddress(cpu, bus);
    uint16_t m = read16(cpu, bus, address);
    uint16_t d = D::get(cpu);
    sub16(cpu.ccr, d, m);
    bool dWins = Max ? d > m : d < m;
    if (ToMemory && dWins)
        write16(cpu, bus, address, d);
    if (!ToMemory && !dWins)
        D::set(cpu, m);
    return Cpu12Event::None;
}

// The page-2 map, PC past the prefix: fetches the opcode, counts its cycles
// and runs it.
inline Cpu12Event executePage2(Cpu12& cpu, Cpu12& visible, Cpu12Bus& bus)
{
    uint8_t op = fetch8(cpu, bus);
    countCycles(cpu, cpu12Page2Timing[op]);
    switch (op) {
    case 0x00: return moveImmediateIndexed<uint16_t>(cpu, bus);
    case 0x01: return moveExtendedIndexed<uint16_t>(cpu, bus);
    case 0x02: return moveIndexedIndexed<uint16_t>(cpu, bus);
    case 0x03: return moveImmediateExtended<uint16_t>(cpu, bus);
    case 0x04: return moveExtendedExtended<uint16_t>(cpu, bus);
    case 0x05: return moveIndexedExtended<uint16_t>(cpu, bus);
    case 0x06: return registers8<addOp, A, B>(cpu, bus);
    case 0x07: return outside<daa>(cpu, visible, bus);
    case 0x08: return moveImmediateIndexed<uint8_t>(cpu, bus);
    case 0x09: return moveExtendedIndexed<uint8_t>(cpu, bus);
    case 0x0A: return moveIndexedIndexed<uint8_t>(cpu, bus);
    case 0x0B: return moveImmediateExtended<uint8_t>(cpu, bus);
    case 0x0C: return moveExtendedExtended<uint8_t>(cpu, bus);
    case 0x0D: return moveIndexedExtended<uint8_t>(cpu, bus);
    case 0x0E: return registers8<loadOp, B, A>(cpu, bus);
    case 0x0F: return registers8<loadOp, A, B>(cpu, bus);
    case 0x10: return outside<idiv>(cpu, visible, bus);
    case 0x11: return outside<fdiv>(cpu, visible, bus);
    case 0x12: return outside<emacs>(cpu, visible, bus);
    case 0x13: return outside<emuls>(cpu, visible, bus);
    case 0x14: return outside<edivs>(cpu, visible, bus);
    case 0x15: return outside<idivs>(cpu, visible, bus);
    case 0x16: return registers8<subOp, A, B>(cpu, bus);
    case 0x17: return registers8<cmpOp, A, B>(cpu, bus);
    case 0x18: return minMax8<true, false>(cpu, bus);
    case 0x19: return minMax8<false, false>(cpu, bus);
    case 0x1A: return minMax16<true, false>(cpu, bus);
    case 0x1B: return minMax16<false, false>(cpu, bus);
    case 0x1C: return minMax8<true, true>(cpu, bus);
    case 0x1D: return minMax8<false, true>(cpu, bus);
    case 0x1E: return minMax16<true, true>(cpu, bus);
    case 0x1F: return minMax16<false, true>(cpu, bus);
    case 0x20: return longBranch<0x0>(cpu, bus);
    case 0x21: return longBranch<0x1>(cpu, bus);
    case 0x22: return longBranch<0x2>(cpu, bus);
    case 0x23: return longBranch<0x3>(cpu, bus);
    case 0x24: return longBranch<0x4>(cpu, bus);
    case 0x25: return longBranch<0x5>(cpu, bus);
    case 0x26: return longBranch<0x6>(cpu, bus);
    case 0x27: return longBranch<0x7>(cpu, bus);
    case 0x28: return longBranch<0x8>(cpu, bus);
    case 0x29: return longBranch<0x9>(cpu, bus);
    case 0x2A: return longBranch<0xA>(cpu, bus);
    case 0x2B: return longBranch<0xB>(cpu, bus);
    case 0x2C: return longBranch<0xC>(cpu, bus);
    case 0x2D: return longBranch<0xD>(cpu, bus);
    case 0x2E: return longBranch<0xE>(cpu, bus);
    case 0x2F: return longBranch<0xF>(cpu, bus);
    case 0x3A: return outside<rev>(cpu, visible, bus);
    case 0x3B: return outside<revw>(cpu, visible, bus);
    case 0x3C: return outside<wav>(cpu, visible, bus);
    case 0x3D: return outside<tbl>(cpu, visible, bus);
    case 0x3E: return outside<stop>(cpu, visible, bus);
    case 0x3F: return outside<etbl>(cpu, visible, bus);
    default: return outside<trap>(cpu, visible, bus);
    }
}

} // namespace page2
