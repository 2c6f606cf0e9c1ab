#pragma once
// The page-1 opcode map, one instruction per case, and the instructions
// found only there: jumps and subroutines, CALL and RTC, the stack, LEA,
// the bit operations. Included by the run loop alone, which it is inlined
// into.

#include "sim/cpu12/cpu12_operations.h"
#include "sim/cpu12/cpu12_page2.h"
#include "sim/cpu12/cpu12_transfer.h"

namespace page1 {

using A = RegA;
using B = RegB;
using D = RegD;
using X = RegX;
using Y = RegY;
using S = RegS;

template <Mode M>
inline Cpu12Event jump(Cpu12& cpu, Cpu12Bus& bus)
{
    cpu.pc = operandAddress<M>(cpu, bus);
    return Cpu12Event::None;
}

template <Mode M>
inline Cpu12Event jumpSubroutine(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t target = operandAddress<M>(cpu, bus);
    push16(cpu, bus, cpu.pc);
    cpu.pc = target;
    return Cpu12Event::None;
}

inline Cpu12Event branchSubroutine(Cpu12& cpu, Cpu12Bus& bus)
{
    int8_t offset = int8_t(fetch8(cpu, bus));
    push16(cpu, bus, cpu.pc);
    cpu.pc = uint16_t(cpu.pc + offset);
    return Cpu12Event::None;
}

inline Cpu12Event returnSubroutine(Cpu12& cpu, Cpu12Bus& bus)
{
    cpu.pc = pull16(cpu, bus);
    return Cpu12Event::None;
}

// CALL stacks the return address and the page register, then enters the
// new page; RTC undoes both.
inline void enterPage(Cpu12& cpu, Cpu12Bus& bus, uint16_t target, uint8_t page)
{
    push16(cpu, bus, cpu.pc);
    push8(cpu, bus, read8(cpu, bus, PpageAddress));
    write8(cpu, bus, PpageAddress, page);
    cpu.pc = target;
}

inline Cpu12Event callExtended(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t target = fetch16(cpu, bus);
    uint8_t page = fetch8(cpu, bus);
    enterPage(cpu, bus, target, page);
    return Cpu12Event::None;
}

// The indirect forms take address and page from three bytes in memory and
// have no page byte in the instruction.
inline Cpu12Event callIndexed(Cpu12& cpu, Cpu12Bus& bus)
{
    bool indirect = (read8(cpu, bus, cpu.pc) & 0xE3) == 0xE3;
    uint16_t location = indexedLocation(cpu, bus, indirect ? 0 : 1, indirect);
    if (indirect)
        enterPage(cpu, bus, read16(cpu, bus, location), read8(cpu, bus, uint16_t(location + 2)));
    else
        enterPage(cpu, bus, location, fetch8(cpu, bus));
    return Cpu12Event::None;
}

inline Cpu12Event returnCall(Cpu12& cpu, Cpu12Bus& bus)
{
    write8(cpu, bus, PpageAddress, pull8(cpu, bus));
    cpu.pc = pull16(cpu, bus);
    return Cpu12Event::None;
}

template <class R>
inline Cpu12Event loadEffectiveAddress(Cpu12& cpu, Cpu12Bus& bus)
{
    R::set(cpu, indexedAddress(cpu, bus));
    return Cpu12Event::None;
}

template <class R>
inline Cpu12Event pushRegister(Cpu12& cpu, Cpu12Bus& bus)
{
    if constexpr (sizeof(typename R::Type) == 1)
        push8(cpu, bus, R::get(cpu));
    else
        push16(cpu, bus, R::get(cpu));
    return Cpu12Event::None;
}

template <class R>
inline Cpu12Event pullRegister(Cpu12& cpu, Cpu12Bus& bus)
{
    if constexpr (sizeof(typename R::Type) == 1)
        R::set(cpu, pull8(cpu, bus));
    else
        R::set(cpu, pull16(cpu, bus));
    return Cpu12Event::None;
}

inline Cpu12Event pushCcr(Cpu12& cpu, Cpu12Bus& bus)
{
    push8(cpu, bus, cpu.ccr);
    return Cpu12Event::None;
}

inline Cpu12Event pullCcr(Cpu12& cpu, Cpu12Bus& bus)
{
    writeCcr(cpu, pull8(cpu, bus));
    return Recheck;
}

inline Cpu12Event andCcr(Cpu12& cpu, Cpu12Bus& bus)
{
    writeCcr(cpu, cpu.ccr & fetch8(cpu, bus));
    return Recheck;
}

inline Cpu12Event orCcr(Cpu12& cpu, Cpu12Bus& bus)
{
    writeCcr(cpu, cpu.ccr | fetch8(cpu, bus));
    return Cpu12Event::None;
}

// INX, DEX, INY, DEY: only Z.
template <class R, int Step>
inline Cpu12Event stepIndex(Cpu12& cpu, Cpu12Bus&)
{
    uint16_t r = uint16_t(R::get(cpu) + Step);
    R::set(cpu, r);
    cpu.ccr = uint8_t((cpu.ccr & ~CcrZ) | (r == 0 ? CcrZ : 0));
    return Cpu12Event::None;
}

inline Cpu12Event lsrd(Cpu12& cpu, Cpu12Bus&)
{
    uint16_t d = D::get(cpu);
    D::set(cpu, shifted16(cpu.ccr, d >> 1, d & 1));
    return Cpu12Event::None;
}

inline Cpu12Event asld(Cpu12& cpu, Cpu12Bus&)
{
    uint16_t d = D::get(cpu);
    D::set(cpu, shifted16(cpu.ccr, uint16_t(d << 1), d >> 15));
    return Cpu12Event::None;
}

// BSET and BCLR: the mask follows the operand; BRSET and BRCLR: the mask,
// then the branch offset.
template <Mode M, bool Set>
inline Cpu12Event changeBits(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t address = operandAddress<M>(cpu, bus, 1);
    uint8_t mask = fetch8(cpu, bus);
    uint8_t m = read8(cpu, bus, address);
    write8(cpu, bus, address, logic8(cpu.ccr, Set ? (m | mask) : (m & ~mask)));
    return Cpu12Event::None;
}

template <Mode M, bool Set>
inline Cpu12Event branchOnBits(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t address = operandAddress<M>(cpu, bus, 2);
    uint8_t mask = fetch8(cpu, bus);
    int8_t offset = int8_t(fetch8(cpu, bus));
    uint8_t m = read8(cpu, bus, address);
    if (((Set ? ~m : m) & mask) == 0)
        cpu.pc = uint16_t(cpu.pc + offset);
    return Cpu12Event::None;
}

inline Cpu12Event nop(Cpu12&, Cpu12Bus&)
{
    return Cpu12Event::None;
}

// The page-1 map, PC past the opcode.
inline Cpu12Event executePage1(uint8_t op, Cpu12& cpu, Cpu12& visible, Cpu12Bus& bus)
{
    switch (op) {
    case 0x00: return outside<background>(cpu, visible, bus);
    case 0x01: return outside<mem>(cpu, visible, bus);
    case 0x02: return stepIndex<Y, 1>(cpu, bus);
    case 0x03: return stepIndex<Y, -1>(cpu, bus);
    case 0x04: return transfers::loopPrimitive(cpu, visible, bus);
    case 0x05: return jump<Idx>(cpu, bus);
    case 0x06: return jump<Ext>(cpu, bus);
    case 0x07: return branchSubroutine(cpu, bus);
    case 0x08: return stepIndex<X, 1>(cpu, bus);
    case 0x09: return stepIndex<X, -1>(cpu, bus);
    case 0x0A: return returnCall(cpu, bus);
    case 0x0B: return outside<returnFromInterrupt>(cpu, visible, bus);
    case 0x0C: return changeBits<Idx, true>(cpu, bus);
    case 0x0D: return changeBits<Idx, false>(cpu, bus);
    case 0x0E: return branchOnBits<Idx, true>(cpu, bus);
    case 0x0F: return branchOnBits<Idx, false>(cpu, bus);
    case 0x10: return andCcr(cpu, bus);
    case 0x11: return outside<ediv>(cpu, visible, bus);
    case 0x12: return outside<mul>(cpu, visible, bus);
    case 0x13: return outside<emul>(cpu, visible, bus);
    case 0x14: return orCcr(cpu, bus);
    case 0x15: return jumpSubroutine<Idx>(cpu, bus);
    case 0x16: return jumpSubroutine<Ext>(cpu, bus);
    case 0x17: return jumpSubroutine<Dir>(cpu, bus);
    case 0x18: return page2::executePage2(cpu, visible, bus);
    case 0x19: return loadEffectiveAddress<Y>(cpu, bus);
    case 0x1A: return loadEffectiveAddress<X>(cpu, bus);
    case 0x1B: return loadEffectiveAddress<S>(cpu, bus);
    case 0x1C: return changeBits<Ext, true>(cpu, bus);
    case 0x1D: return changeBits<Ext, false>(cpu, bus);
    case 0x1E: return branchOnBits<Ext, true>(cpu, bus);
    case 0x1F: return branchOnBits<Ext, false>(cpu, bus);
    case 0x20: return branch<0x0>(cpu, bus);
    case 0x21: return branch<0x1>(cpu, bus);
    case 0x22: return branch<0x2>(cpu, bus);
    case 0x23: return branch<0x3>(cpu, bus);
    case 0x24: return branch<0x4>(cpu, bus);
    case 0x25: return branch<0x5>(cpu, bus);
    case 0x26: return branch<0x6>(cpu, bus);
    case 0x27: return branch<0x7>(cpu, bus);
    case 0x28: return branch<0x8>(cpu, bus);
    case 0x29: return branch<0x9>(cpu, bus);
    case 0x2A: return branch<0xA>(cpu, bus);
    case 0x2B: return branch<0xB>(cpu, bus);
    case 0x2C: return branch<0xC>(cpu, bus);
    case 0x2D: return branch<0xD>(cpu, bus);
    case 0x2E: return branch<0xE>(cpu, bus);
    case 0x2F: return branch<0xF>(cpu, bus);
    case 0x30: return pullRegister<X>(cpu, bus);
    case 0x31: return pullRegister<Y>(cpu, bus);
    case 0x32: return pullRegister<A>(cpu, bus);
    case 0x33: return pullRegister<B>(cpu, bus);
    case 0x34: return pushRegister<X>(cpu, bus);
    case 0x35: return pushRegister<Y>(cpu, bus);
    case 0x36: return pushRegister<A>(cpu, bus);
    case 0x37: return pushRegister<B>(cpu, bus);
    case 0x38: return pullCcr(cpu, bus);
    case 0x39: return pushCcr(cpu, bus);
    case 0x3A: return pullRegister<D>(cpu, bus);
    case 0x3B: return pushRegister<D>(cpu, bus);
    case 0x3C: return outside<wavr>(cpu, visible, bus);
    case 0x3D: return returnSubroutine(cpu, bus);
    case 0x3E: return outside<waitForInterrupt>(cpu, visible, bus);
    case 0x3F: return outside<softwareInterrupt>(cpu, visible, bus);
    case 0x40: return unaryRegister<negOp, A>(cpu, bus);
    case 0x41: return unaryRegister<comOp, A>(cpu, bus);
    case 0x42: return unaryRegister<incOp, A>(cpu, bus);
    case 0x43: return unaryRegister<decOp, A>(cpu, bus);
    case 0x44: return unaryRegister<lsrOp, A>(cpu, bus);
    case 0x45: return unaryRegister<rolOp, A>(cpu, bus);
    case 0x46: return unaryRegister<rorOp, A>(cpu, bus);
    case 0x47: return unaryRegister<asrOp, A>(cpu, bus);
    case 0x48: return unaryRegister<aslOp, A>(cpu, bus);
    case 0x49: return lsrd(cpu, bus);
    case 0x4A: return callExtended(cpu, bus);
    case 0x4B: return callIndexed(cpu, bus);
    case 0x4C: return changeBits<Dir, true>(cpu, bus);
    case 0x4D: return changeBits<Dir, false>(cpu, bus);
    case 0x4E: return branchOnBits<Dir, true>(cpu, bus);
    case 0x4F: return branchOnBits<Dir, false>(cpu, bus);
    case 0x50: return unaryRegister<negOp, B>(cpu, bus);
    case 0x51: return unaryRegister<comOp, B>(cpu, bus);
    case 0x52: return unaryRegister<incOp, B>(cpu, bus);
    case 0x53: return unaryRegister<decOp, B>(cpu, bus);
    case 0x54: return unaryRegister<lsrOp, B>(cpu, bus);
    case 0x55: return unaryRegister<rolOp, B>(cpu, bus);
    case 0x56: return unaryRegister<rorOp, B>(cpu, bus);
    case 0x57: return unaryRegister<asrOp, B>(cpu, bus);
    case 0x58: return unaryRegister<aslOp, B>(cpu, bus);
    case 0x59: return asld(cpu, bus);
    case 0x5A: return store<A, Dir>(cpu, bus);
    case 0x5B: return store<B, Dir>(cpu, bus);
    case 0x5C: return store<D, Dir>(cpu, bus);
    case 0x5D: return store<Y, Dir>(cpu, bus);
    case 0x5E: return store<X, Dir>(cpu, bus);
    case 0x5F: return store<S, Dir>(cpu, bus);
    case 0x60: return unaryMemory<negOp, Idx>(cpu, bus);
    case 0x61: return unaryMemory<comOp, Idx>(cpu, bus);
    case 0x62: return unaryMemory<incOp, Idx>(cpu, bus);
    case 0x63: return unaryMemory<decOp, Idx>(cpu, bus);
    case 0x64: return unaryMemory<lsrOp, Idx>(cpu, bus);
    case 0x65: return unaryMemory<rolOp, Idx>(cpu, bus);
    case 0x66: return unaryMemory<rorOp, Idx>(cpu, bus);
    case 0x67: return unaryMemory<asrOp, Idx>(cpu, bus);
    case 0x68: return unaryMemory<aslOp, Idx>(cpu, bus);
    case 0x69: return clearMemory<Idx>(cpu, bus);
    case 0x6A: return store<A, Idx>(cpu, bus);
    case 0x6B: return store<B, Idx>(cpu, bus);
    case 0x6C: return store<D, Idx>(cpu, bus);
    case 0x6D: return store<Y, Idx>(cpu, bus);
    case 0x6E: return store<X, Idx>(cpu, bus);
    case 0x6F: return store<S, Idx>(cpu, bus);
    case 0x70: return unaryMemory<negOp, Ext>(cpu, bus);
    case 0x71: return unaryMemory<comOp, Ext>(cpu, bus);
    case 0x72: return unaryMemory<incOp, Ext>(cpu, bus);
    case 0x73: return unaryMemory<decOp, Ext>(cpu, bus);
    case 0x74: return unaryMemory<lsrOp, Ext>(cpu, bus);
    case 0x75: return unaryMemory<rolOp, Ext>(cpu, bus);
    case 0x76: return unaryMemory<rorOp, Ext>(cpu, bus);
    case 0x77: return unaryMemory<asrOp, Ext>(cpu, bus);
    case 0x78: return unaryMemory<aslOp, Ext>(cpu, bus);
    case 0x79: return clearMemory<Ext>(cpu, bus);
    case 0x7A: return store<A, Ext>(cpu, bus);
    case 0x7B: return store<B, Ext>(cpu, bus);
    case 0x7C: return store<D, Ext>(cpu, bus);
    case 0x7D: return store<Y, Ext>(cpu, bus);
    case 0x7E: return store<X, Ext>(cpu, bus);
    case 0x7F: return store<S, Ext>(cpu, bus);
    case 0x80: return binary8<subOp, A, Imm>(cpu, bus);
    case 0x81: return binary8<cmpOp, A, Imm>(cpu, bus);
    case 0x82: return binary8<sbcOp, A, Imm>(cpu, bus);
    case 0x83: return binary16<subOp16, D, Imm>(cpu, bus);
    case 0x84: return binary8<andOp, A, Imm>(cpu, bus);
    case 0x85: return binary8<bitOp, A, Imm>(cpu, bus);
    case 0x86: return binary8<loadOp, A, Imm>(cpu, bus);
    case 0x87: return unaryRegister<clrOp, A>(cpu, bus);
    case 0x88: return binary8<eorOp, A, Imm>(cpu, bus);
    case 0x89: return binary8<adcOp, A, Imm>(cpu, bus);
    case 0x8A: return binary8<orOp, A, Imm>(cpu, bus);
    case 0x8B: return binary8<addOp, A, Imm>(cpu, bus);
    case 0x8C: return binary16<cmpOp16, D, Imm>(cpu, bus);
    case 0x8D: return binary16<cmpOp16, Y, Imm>(cpu, bus);
    case 0x8E: return binary16<cmpOp16, X, Imm>(cpu, bus);
    case 0x8F: return binary16<cmpOp16, S, Imm>(cpu, bus);
    case 0x90: return binary8<subOp, A, Dir>(cpu, bus);
    case 0x91: return binary8<cmpOp, A, Dir>(cpu, bus);
    case 0x92: return binary8<sbcOp, A, Dir>(cpu, bus);
    case 0x93: return binary16<subOp16, D, Dir>(cpu, bus);
    case 0x94: return binary8<andOp, A, Dir>(cpu, bus);
    case 0x95: return binary8<bitOp, A, Dir>(cpu, bus);
    case 0x96: return binary8<loadOp, A, Dir>(cpu, bus);
    case 0x97: return unaryRegister<tstOp, A>(cpu, bus);
    case 0x98: return binary8<eorOp, A, Dir>(cpu, bus);
    case 0x99: return binary8<adcOp, A, Dir>(cpu, bus);
    case 0x9A: return binary8<orOp, A, Dir>(cpu, bus);
    case 0x9B: return binary8<addOp, A, Dir>(cpu, bus);
    case 0x9C: return binary16<cmpOp16, D, Dir>(cpu, bus);
    case 0x9D: return binary16<cmpOp16, Y, Dir>(cpu, bus);
    case 0x9E: return binary16<cmpOp16, X, Dir>(cpu, bus);
    case 0x9F: return binary16<cmpOp16, S, Dir>(cpu, bus);
    case 0xA0: return binary8<subOp, A, Idx>(cpu, bus);
    case 0xA1: return binary8<cmpOp, A, Idx>(cpu, bus);
    case 0xA2: return binary8<sbcOp, A, Idx>(cpu, bus);
    case 0xA3: return binary16<subOp16, D, Idx>(cpu, bus);
    case 0xA4: return binary8<andOp, A, Idx>(cpu, bus);
    case 0xA5: return binary8<bitOp, A, Idx>(cpu, bus);
    case 0xA6: return binary8<loadOp, A, Idx>(cpu, bus);
    case 0xA7: return nop(cpu, bus);
    case 0xA8: return binary8<eorOp, A, Idx>(cpu, bus);
    case 0xA9: return binary8<adcOp, A, Idx>(cpu, bus);
    case 0xAA: return binary8<orOp, A, Idx>(cpu, bus);
    case 0xAB: return binary8<addOp, A, Idx>(cpu, bus);
    case 0xAC: return binary16<cmpOp16, D, Idx>(cpu, bus);
    case 0xAD: return binary16<cmpOp16, Y, Idx>(cpu, bus);
    case 0xAE: return binary16<cmpOp16, X, Idx>(cpu, bus);
    case 0xAF: return binary16<cmpOp16, S, Idx>(cpu, bus);
    case 0xB0: return binary8<subOp, A, Ext>(cpu, bus);
    case 0xB1: return binary8<cmpOp, A, Ext>(cpu, bus);
    case 0xB2: return binary8<sbcOp, A, Ext>(cpu, bus);
    case 0xB3: return binary16<subOp16, D, Ext>(cpu, bus);
    case 0xB4: return binary8<andOp, A, Ext>(cpu, bus);
    case 0xB5: return binary8<bitOp, A, Ext>(cpu, bus);
    case 0xB6: return binary8<loadOp, A, Ext>(cpu, bus);
    case 0xB7: return transfers::transferOrExchange(cpu, visible, bus);
    case 0xB8: return binary8<eorOp, A, Ext>(cpu, bus);
    case 0xB9: return binary8<adcOp, A, Ext>(cpu, bus);
    case 0xBA: return binary8<orOp, A, Ext>(cpu, bus);
    case 0xBB: return binary8<addOp, A, Ext>(cpu, bus);
    case 0xBC: return binary16<cmpOp16, D, Ext>(cpu, bus);
    case 0xBD: return binary16<cmpOp16, Y, Ext>(cpu, bus);
    case 0xBE: return binary16<cmpOp16, X, Ext>(cpu, bus);
    case 0xBF: return binary16<cmpOp16, S, Ext>(cpu, bus);
    case 0xC0: return binary8<subOp, B, Imm>(cpu, bus);
    case 0xC1: return binary8<cmpOp, B, Imm>(cpu, bus);
    case 0xC2: return binary8<sbcOp, B, Imm>(cpu, bus);
    case 0xC3: return binary16<addOp16, D, Imm>(cpu, bus);
    case 0xC4: return binary8<andOp, B, Imm>(cpu, bus);
    case 0xC5: return binary8<bitOp, B, Imm>(cpu, bus);
    case 0xC6: return binary8<loadOp, B, Imm>(cpu, bus);
    case 0xC7: return unaryRegister<clrOp, B>(cpu, bus);
    case 0xC8: return binary8<eorOp, B, Imm>(cpu, bus);
    case 0xC9: return binary8<adcOp, B, Imm>(cpu, bus);
    case 0xCA: return binary8<orOp, B, Imm>(cpu, bus);
    case 0xCB: return binary8<addOp, B, Imm>(cpu, bus);
    case 0xCC: return binary16<loadOp16, D, Imm>(cpu, bus);
    case 0xCD: return binary16<loadOp16, Y, Imm>(cpu, bus);
    case 0xCE: return binary16<loadOp16, X, Imm>(cpu, bus);
    case 0xCF: return binary16<loadOp16, S, Imm>(cpu, bus);
    case 0xD0: return binary8<subOp, B, Dir>(cpu, bus);
    case 0xD1: return binary8<cmpOp, B, Dir>(cpu, bus);
    case 0xD2: return binary8<sbcOp, B, Dir>(cpu, bus);
    case 0xD3: return binary16<addOp16, D, Dir>(cpu, bus);
    case 0xD4: return binary8<andOp, B, Dir>(cpu, bus);
    case 0xD5: return binary8<bitOp, B, Dir>(cpu, bus);
    case 0xD6: return binary8<loadOp, B, Dir>(cpu, bus);
    case 0xD7: return unaryRegister<tstOp, B>(cpu, bus);
    case 0xD8: return binary8<eorOp, B, Dir>(cpu, bus);
    case 0xD9: return binary8<adcOp, B, Dir>(cpu, bus);
    case 0xDA: return binary8<orOp, B, Dir>(cpu, bus);
    case 0xDB: return binary8<addOp, B, Dir>(cpu, bus);
    case 0xDC: return binary16<loadOp16, D, Dir>(cpu, bus);
    case 0xDD: return binary16<loadOp16, Y, Dir>(cpu, bus);
    case 0xDE: return binary16<loadOp16, X, Dir>(cpu, bus);
    case 0xDF: return binary16<loadOp16, S, Dir>(cpu, bus);
    case 0xE0: return binary8<subOp, B, Idx>(cpu, bus);
    case 0xE1: return binary8<cmpOp, B, Idx>(cpu, bus);
    case 0xE2: return binary8<sbcOp, B, Idx>(cpu, bus);
    case 0xE3: return binary16<addOp16, D, Idx>(cpu, bus);
    case 0xE4: return binary8<andOp, B, Idx>(cpu, bus);
    case 0xE5: return binary8<bitOp, B, Idx>(cpu, bus);
    case 0xE6: return binary8<loadOp, B, Idx>(cpu, bus);
    case 0xE7: return testMemory<Idx>(cpu, bus);
    case 0xE8: return binary8<eorOp, B, Idx>(cpu, bus);
    case 0xE9: return binary8<adcOp, B, Idx>(cpu, bus);
    case 0xEA: return binary8<orOp, B, Idx>(cpu, bus);
    case 0xEB: return binary8<addOp, B, Idx>(cpu, bus);
    case 0xEC: return binary16<loadOp16, D, Idx>(cpu, bus);
    case 0xED: return binary16<loadOp16, Y, Idx>(cpu, bus);
    case 0xEE: return binary16<loadOp16, X, Idx>(cpu, bus);
    case 0xEF: return binary16<loadOp16, S, Idx>(cpu, bus);
    case 0xF0: return binary8<subOp, B, Ext>(cpu, bus);
    case 0xF1: return binary8<cmpOp, B, Ext>(cpu, bus);
    case 0xF2: return binary8<sbcOp, B, Ext>(cpu, bus);
    case 0xF3: return binary16<addOp16, D, Ext>(cpu, bus);
    case 0xF4: return binary8<andOp, B, Ext>(cpu, bus);
    case 0xF5: return binary8<bitOp, B, Ext>(cpu, bus);
    case 0xF6: return binary8<loadOp, B, Ext>(cpu, bus);
    case 0xF7: return testMemory<Ext>(cpu, bus);
    case 0xF8: return binary8<eorOp, B, Ext>(cpu, bus);
    case 0xF9: return binary8<adcOp, B, Ext>(cpu, bus);
    case 0xFA: return binary8<orOp, B, Ext>(cpu, bus);
    case 0xFB: return binary8<addOp, B, Ext>(cpu, bus);
    case 0xFC: return binary16<loadOp16, D, Ext>(cpu, bus);
    case 0xFD: return binary16<loadOp16, Y, Ext>(cpu, bus);
    case 0xFE: return binary16<loadOp16, X, Ext>(cpu, bus);
    case 0xFF: return binary16<loadOp16, S, Ext>(cpu, bus);
    }
    return Cpu12Event::None;
}

} // namespace page1
