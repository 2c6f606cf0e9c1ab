// The page-2 opcode map (after the 0x18 prefix) and the instructions found
// only there: the moves and the MIN and MAX family. Every opcode the map
// leaves undefined traps.

#include "sim/cpu12_operations.h"

namespace {

using A = RegA;
using B = RegB;
using D = RegD;

template <class W>
void moveWidth(Cpu12Bus& bus, uint16_t from, uint16_t to)
{
    writeWidth<W>(bus, to, readWidth<W>(bus, from));
}

// In the moves an indexed destination's postbyte comes first. With PC as the
// base the CPU does not count from the next instruction as elsewhere: it
// counts from just past the postbyte in IMM-IDX and EXT-IDX and from two
// bytes past the instruction in IDX-EXT, so that an offset meant from the
// next instruction takes +1 (MOVB IMM-IDX), +2 (the other two -IDX forms) or
// -2 (IDX-EXT). In IDX-IDX both operands count from the next instruction.
template <class W>
Cpu12Event moveImmediateIndexed(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t to = indexedAddress(cpu, bus, 0);
    writeWidth<W>(bus, to, fetchWidth<W>(cpu, bus));
    return Cpu12Event::None;
}

template <class W>
Cpu12Event moveExtendedIndexed(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t to = indexedAddress(cpu, bus, 0);
    moveWidth<W>(bus, fetch16(cpu, bus), to);
    return Cpu12Event::None;
}

template <class W>
Cpu12Event moveIndexedIndexed(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t from = indexedAddress(cpu, bus, 1);
    uint16_t to = indexedAddress(cpu, bus, 0);
    moveWidth<W>(bus, from, to);
    return Cpu12Event::None;
}

template <class W>
Cpu12Event moveImmediateExtended(Cpu12& cpu, Cpu12Bus& bus)
{
    W value = fetchWidth<W>(cpu, bus);
    writeWidth<W>(bus, fetch16(cpu, bus), value);
    return Cpu12Event::None;
}

template <class W>
Cpu12Event moveExtendedExtended(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t from = fetch16(cpu, bus);
    moveWidth<W>(bus, from, fetch16(cpu, bus));
    return Cpu12Event::None;
}

template <class W>
Cpu12Event moveIndexedExtended(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t from = indexedAddress(cpu, bus, 4);
    moveWidth<W>(bus, from, fetch16(cpu, bus));
    return Cpu12Event::None;
}

// MINA, MAXA, MINM, MAXM: the flags of A minus M; the smaller or larger
// value goes to A or to memory.
template <bool Max, bool ToMemory>
Cpu12Event minMax8(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t address = indexedAddress(cpu, bus);
    uint8_t m = read8(bus, address);
    sub8(cpu.ccr, cpu.a, m, 0);
    bool aWins = Max ? cpu.a > m : cpu.a < m;
    if (ToMemory && aWins)
        write8(bus, address, cpu.a);
    if (!ToMemory && !aWins)
        cpu.a = m;
    return Cpu12Event::None;
}

// EMIND, EMAXD, EMINM, EMAXM: the same with D and a word.
template <bool Max, bool ToMemory>
Cpu12Event minMax16(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t address = indexedAddress(cpu, bus);
    uint16_t m = read16(bus, address);
    uint16_t d = D::get(cpu);
    sub16(cpu.ccr, d, m);
    bool dWins = Max ? d > m : d < m;
    if (ToMemory && dWins)
        write16(bus, address, d);
    if (!ToMemory && !dWins)
        D::set(cpu, m);
    return Cpu12Event::None;
}

constexpr std::array<Cpu12Handler, 256> page2Map()
{
    constexpr Cpu12Handler defined[0x40] = {
        // 0x00
        moveImmediateIndexed<uint16_t>, moveExtendedIndexed<uint16_t>,
        moveIndexedIndexed<uint16_t>, moveImmediateExtended<uint16_t>,
        moveExtendedExtended<uint16_t>, moveIndexedExtended<uint16_t>,
        registers8<addOp, A, B>, daa,
        moveImmediateIndexed<uint8_t>, moveExtendedIndexed<uint8_t>,
        moveIndexedIndexed<uint8_t>, moveImmediateExtended<uint8_t>,
        moveExtendedExtended<uint8_t>, moveIndexedExtended<uint8_t>,
        registers8<loadOp, B, A>, registers8<loadOp, A, B>,
        // 0x10
        idiv, fdiv, emacs, emuls,
        edivs, idivs, registers8<subOp, A, B>, registers8<cmpOp, A, B>,
        minMax8<true, false>, minMax8<false, false>, minMax16<true, false>, minMax16<false, false>,
        minMax8<true, true>, minMax8<false, true>, minMax16<true, true>, minMax16<false, true>,
        // 0x20
        longBranch<0x0>, longBranch<0x1>, longBranch<0x2>, longBranch<0x3>,
        longBranch<0x4>, longBranch<0x5>, longBranch<0x6>, longBranch<0x7>,
        longBranch<0x8>, longBranch<0x9>, longBranch<0xA>, longBranch<0xB>,
        longBranch<0xC>, longBranch<0xD>, longBranch<0xE>, longBranch<0xF>,
        // 0x30
        trap, trap, trap, trap,
        trap, trap, trap, trap,
        trap, trap, rev, revw,
        wav, tbl, stop, etbl,
    };
    std::array<Cpu12Handler, 256> map{};
    for (int op = 0; op < 256; ++op)
        map[op] = op < 0x40 ? defined[op] : trap;
    return map;
}

} // namespace

const std::array<Cpu12Handler, 256> cpu12Page2 = page2Map();
