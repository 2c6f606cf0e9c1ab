// The page-1 opcode map and the instructions found only there: jumps and
// subroutines, CALL and RTC, the stack, LEA, the bit operations.

#include "sim/cpu12_operations.h"

namespace {

using A = RegA;
using B = RegB;
using D = RegD;
using X = RegX;
using Y = RegY;
using S = RegS;

template <Mode M>
Cpu12Event jump(Cpu12& cpu, Cpu12Bus& bus)
{
    cpu.pc = operandAddress<M>(cpu, bus);
    return Cpu12Event::None;
}

template <Mode M>
Cpu12Event jumpSubroutine(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t target = operandAddress<M>(cpu, bus);
    push16(cpu, bus, cpu.pc);
    cpu.pc = target;
    return Cpu12Event::None;
}

Cpu12Event branchSubroutine(Cpu12& cpu, Cpu12Bus& bus)
{
    int8_t offset = int8_t(fetch8(cpu, bus));
    push16(cpu, bus, cpu.pc);
    cpu.pc = uint16_t(cpu.pc + offset);
    return Cpu12Event::None;
}

Cpu12Event returnSubroutine(Cpu12& cpu, Cpu12Bus& bus)
{
    cpu.pc = pull16(cpu, bus);
    return Cpu12Event::None;
}

// CALL stacks the return address and the page register, then enters the
// new page; RTC undoes both.
void enterPage(Cpu12& cpu, Cpu12Bus& bus, uint16_t target, uint8_t page)
{
    push16(cpu, bus, cpu.pc);
    push8(cpu, bus, read8(bus, PpageAddress));
    write8(bus, PpageAddress, page);
    cpu.pc = target;
}

Cpu12Event callExtended(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t target = fetch16(cpu, bus);
    uint8_t page = fetch8(cpu, bus);
    enterPage(cpu, bus, target, page);
    return Cpu12Event::None;
}

// The indirect forms take address and page from three bytes in memory and
// have no page byte in the instruction.
Cpu12Event callIndexed(Cpu12& cpu, Cpu12Bus& bus)
{
    bool indirect = (read8(bus, cpu.pc) & 0xE3) == 0xE3;
    uint16_t location = indexedLocation(cpu, bus, indirect ? 0 : 1, indirect);
    if (indirect)
        enterPage(cpu, bus, read16(bus, location), read8(bus, uint16_t(location + 2)));
    else
        enterPage(cpu, bus, location, fetch8(cpu, bus));
    return Cpu12Event::None;
}

Cpu12Event returnCall(Cpu12& cpu, Cpu12Bus& bus)
{
    write8(bus, PpageAddress, pull8(cpu, bus));
    cpu.pc = pull16(cpu, bus);
    return Cpu12Event::None;
}

template <class R>
Cpu12Event loadEffectiveAddress(Cpu12& cpu, Cpu12Bus& bus)
{
    R::set(cpu, indexedAddress(cpu, bus));
    return Cpu12Event::None;
}

template <class R>
Cpu12Event pushRegister(Cpu12& cpu, Cpu12Bus& bus)
{
    if constexpr (sizeof(typename R::Type) == 1)
        push8(cpu, bus, R::get(cpu));
    else
        push16(cpu, bus, R::get(cpu));
    return Cpu12Event::None;
}

template <class R>
Cpu12Event pullRegister(Cpu12& cpu, Cpu12Bus& bus)
{
    if constexpr (sizeof(typename R::Type) == 1)
        R::set(cpu, pull8(cpu, bus));
    else
        R::set(cpu, pull16(cpu, bus));
    return Cpu12Event::None;
}

Cpu12Event pushCcr(Cpu12& cpu, Cpu12Bus& bus)
{
    push8(cpu, bus, cpu.ccr);
    return Cpu12Event::None;
}

Cpu12Event pullCcr(Cpu12& cpu, Cpu12Bus& bus)
{
    writeCcr(cpu, pull8(cpu, bus));
    return Cpu12Event::None;
}

Cpu12Event andCcr(Cpu12& cpu, Cpu12Bus& bus)
{
    writeCcr(cpu, cpu.ccr & fetch8(cpu, bus));
    return Cpu12Event::None;
}

Cpu12Event orCcr(Cpu12& cpu, Cpu12Bus& bus)
{
    writeCcr(cpu, cpu.ccr | fetch8(cpu, bus));
    return Cpu12Event::None;
}

// INX, DEX, INY, DEY: only Z.
template <class R, int Step>
Cpu12Event stepIndex(Cpu12& cpu, Cpu12Bus&)
{
    uint16_t r = uint16_t(R::get(cpu) + Step);
    R::set(cpu, r);
    cpu.ccr = uint8_t((cpu.ccr & ~CcrZ) | (r == 0 ? CcrZ : 0));
    return Cpu12Event::None;
}

Cpu12Event lsrd(Cpu12& cpu, Cpu12Bus&)
{
    uint16_t d = D::get(cpu);
    D::set(cpu, shifted16(cpu.ccr, d >> 1, d & 1));
    return Cpu12Event::None;
}

Cpu12Event asld(Cpu12& cpu, Cpu12Bus&)
{
    uint16_t d = D::get(cpu);
    D::set(cpu, shifted16(cpu.ccr, uint16_t(d << 1), d >> 15));
    return Cpu12Event::None;
}

// BSET and BCLR: the mask follows the operand; BRSET and BRCLR: the mask,
// then the branch offset.
template <Mode M, bool Set>
Cpu12Event changeBits(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t address = operandAddress<M>(cpu, bus, 1);
    uint8_t mask = fetch8(cpu, bus);
    uint8_t m = read8(bus, address);
    write8(bus, address, logic8(cpu.ccr, Set ? (m | mask) : (m & ~mask)));
    return Cpu12Event::None;
}

template <Mode M, bool Set>
Cpu12Event branchOnBits(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t address = operandAddress<M>(cpu, bus, 2);
    uint8_t mask = fetch8(cpu, bus);
    int8_t offset = int8_t(fetch8(cpu, bus));
    uint8_t m = read8(bus, address);
    if (((Set ? ~m : m) & mask) == 0)
        cpu.pc = uint16_t(cpu.pc + offset);
    return Cpu12Event::None;
}

Cpu12Event nop(Cpu12&, Cpu12Bus&)
{
    return Cpu12Event::None;
}

Cpu12Event page2(Cpu12& cpu, Cpu12Bus& bus)
{
    uint8_t op = fetch8(cpu, bus);
    countCycles(cpu, bus, cpu12Page2Timing[op]);
    return cpu12Page2[op](cpu, bus);
}

} // namespace

const std::array<Cpu12Handler, 256> cpu12Page1 = {
    // 0x00
    background, mem, stepIndex<Y, 1>, stepIndex<Y, -1>,
    loopPrimitive, jump<Idx>, jump<Ext>, branchSubroutine,
    stepIndex<X, 1>, stepIndex<X, -1>, returnCall, returnFromInterrupt,
    changeBits<Idx, true>, changeBits<Idx, false>, branchOnBits<Idx, true>, branchOnBits<Idx, false>,
    // 0x10
    andCcr, ediv, mul, emul,
    orCcr, jumpSubroutine<Idx>, jumpSubroutine<Ext>, jumpSubroutine<Dir>,
    page2, loadEffectiveAddress<Y>, loadEffectiveAddress<X>, loadEffectiveAddress<S>,
    changeBits<Ext, true>, changeBits<Ext, false>, branchOnBits<Ext, true>, branchOnBits<Ext, false>,
    // 0x20
    branch<0x0>, branch<0x1>, branch<0x2>, branch<0x3>,
    branch<0x4>, branch<0x5>, branch<0x6>, branch<0x7>,
    branch<0x8>, branch<0x9>, branch<0xA>, branch<0xB>,
    branch<0xC>, branch<0xD>, branch<0xE>, branch<0xF>,
    // 0x30
    pullRegister<X>, pullRegister<Y>, pullRegister<A>, pullRegister<B>,
    pushRegister<X>, pushRegister<Y>, pushRegister<A>, pushRegister<B>,
    pullCcr, pushCcr, pullRegister<D>, pushRegister<D>,
    wavr, returnSubroutine, waitForInterrupt, softwareInterrupt,
    // 0x40
    unaryRegister<negOp, A>, unaryRegister<comOp, A>, unaryRegister<incOp, A>, unaryRegister<decOp, A>,
    unaryRegister<lsrOp, A>, unaryRegister<rolOp, A>, unaryRegister<rorOp, A>, unaryRegister<asrOp, A>,
    unaryRegister<aslOp, A>, lsrd, callExtended, callIndexed,
    changeBits<Dir, true>, changeBits<Dir, false>, branchOnBits<Dir, true>, branchOnBits<Dir, false>,
    // 0x50
    unaryRegister<negOp, B>, unaryRegister<comOp, B>, unaryRegister<incOp, B>, unaryRegister<decOp, B>,
    unaryRegister<lsrOp, B>, unaryRegister<rolOp, B>, unaryRegister<rorOp, B>, unaryRegister<asrOp, B>,
    unaryRegister<aslOp, B>, asld, store<A, Dir>, store<B, Dir>,
    store<D, Dir>, store<Y, Dir>, store<X, Dir>, store<S, Dir>,
    // 0x60
    unaryMemory<negOp, Idx>, unaryMemory<comOp, Idx>, unaryMemory<incOp, Idx>, unaryMemory<decOp, Idx>,
    unaryMemory<lsrOp, Idx>, unaryMemory<rolOp, Idx>, unaryMemory<rorOp, Idx>, unaryMemory<asrOp, Idx>,
    unaryMemory<aslOp, Idx>, clearMemory<Idx>, store<A, Idx>, store<B, Idx>,
    store<D, Idx>, store<Y, Idx>, store<X, Idx>, store<S, Idx>,
    // 0x70
    unaryMemory<negOp, Ext>, unaryMemory<comOp, Ext>, unaryMemory<incOp, Ext>, unaryMemory<decOp, Ext>,
    unaryMemory<lsrOp, Ext>, unaryMemory<rolOp, Ext>, unaryMemory<rorOp, Ext>, unaryMemory<asrOp, Ext>,
    unaryMemory<aslOp, Ext>, clearMemory<Ext>, store<A, Ext>, store<B, Ext>,
    store<D, Ext>, store<Y, Ext>, store<X, Ext>, store<S, Ext>,
    // 0x80
    binary8<subOp, A, Imm>, binary8<cmpOp, A, Imm>, binary8<sbcOp, A, Imm>, binary16<subOp16, D, Imm>,
    binary8<andOp, A, Imm>, binary8<bitOp, A, Imm>, binary8<loadOp, A, Imm>, unaryRegister<clrOp, A>,
    binary8<eorOp, A, Imm>, binary8<adcOp, A, Imm>, binary8<orOp, A, Imm>, binary8<addOp, A, Imm>,
    binary16<cmpOp16, D, Imm>, binary16<cmpOp16, Y, Imm>, binary16<cmpOp16, X, Imm>, binary16<cmpOp16, S, Imm>,
    // 0x90
    binary8<subOp, A, Dir>, binary8<cmpOp, A, Dir>, binary8<sbcOp, A, Dir>, binary16<subOp16, D, Dir>,
    binary8<andOp, A, Dir>, binary8<bitOp, A, Dir>, binary8<loadOp, A, Dir>, unaryRegister<tstOp, A>,
    binary8<eorOp, A, Dir>, binary8<adcOp, A, Dir>, binary8<orOp, A, Dir>, binary8<addOp, A, Dir>,
    binary16<cmpOp16, D, Dir>, binary16<cmpOp16, Y, Dir>, binary16<cmpOp16, X, Dir>, binary16<cmpOp16, S, Dir>,
    // 0xA0
    binary8<subOp, A, Idx>, binary8<cmpOp, A, Idx>, binary8<sbcOp, A, Idx>, binary16<subOp16, D, Idx>,
    binary8<andOp, A, Idx>, binary8<bitOp, A, Idx>, binary8<loadOp, A, Idx>, nop,
    binary8<eorOp, A, Idx>, binary8<adcOp, A, Idx>, binary8<orOp, A, Idx>, binary8<addOp, A, Idx>,
    binary16<cmpOp16, D, Idx>, binary16<cmpOp16, Y, Idx>, binary16<cmpOp16, X, Idx>, binary16<cmpOp16, S, Idx>,
    // 0xB0
    binary8<subOp, A, Ext>, binary8<cmpOp, A, Ext>, binary8<sbcOp, A, Ext>, binary16<subOp16, D, Ext>,
    binary8<andOp, A, Ext>, binary8<bitOp, A, Ext>, binary8<loadOp, A, Ext>, transferOrExchange,
    binary8<eorOp, A, Ext>, binary8<adcOp, A, Ext>, binary8<orOp, A, Ext>, binary8<addOp, A, Ext>,
    binary16<cmpOp16, D, Ext>, binary16<cmpOp16, Y, Ext>, binary16<cmpOp16, X, Ext>, binary16<cmpOp16, S, Ext>,
    // 0xC0
    binary8<subOp, B, Imm>, binary8<cmpOp, B, Imm>, binary8<sbcOp, B, Imm>, binary16<addOp16, D, Imm>,
    binary8<andOp, B, Imm>, binary8<bitOp, B, Imm>, binary8<loadOp, B, Imm>, unaryRegister<clrOp, B>,
    binary8<eorOp, B, Imm>, binary8<adcOp, B, Imm>, binary8<orOp, B, Imm>, binary8<addOp, B, Imm>,
    binary16<loadOp16, D, Imm>, binary16<loadOp16, Y, Imm>, binary16<loadOp16, X, Imm>, binary16<loadOp16, S, Imm>,
    // 0xD0
    binary8<subOp, B, Dir>, binary8<cmpOp, B, Dir>, binary8<sbcOp, B, Dir>, binary16<addOp16, D, Dir>,
    binary8<andOp, B, Dir>, binary8<bitOp, B, Dir>, binary8<loadOp, B, Dir>, unaryRegister<tstOp, B>,
    binary8<eorOp, B, Dir>, binary8<adcOp, B, Dir>, binary8<orOp, B, Dir>, binary8<addOp, B, Dir>,
    binary16<loadOp16, D, Dir>, binary16<loadOp16, Y, Dir>, binary16<loadOp16, X, Dir>, binary16<loadOp16, S, Dir>,
    // 0xE0
    binary8<subOp, B, Idx>, binary8<cmpOp, B, Idx>, binary8<sbcOp, B, Idx>, binary16<addOp16, D, Idx>,
    binary8<andOp, B, Idx>, binary8<bitOp, B, Idx>, binary8<loadOp, B, Idx>, testMemory<Idx>,
    binary8<eorOp, B, Idx>, binary8<adcOp, B, Idx>, binary8<orOp, B, Idx>, binary8<addOp, B, Idx>,
    binary16<loadOp16, D, Idx>, binary16<loadOp16, Y, Idx>, binary16<loadOp16, X, Idx>, binary16<loadOp16, S, Idx>,
    // 0xF0
    binary8<subOp, B, Ext>, binary8<cmpOp, B, Ext>, binary8<sbcOp, B, Ext>, binary16<addOp16, D, Ext>,
    binary8<andOp, B, Ext>, binary8<bitOp, B, Ext>, binary8<loadOp, B, Ext>, testMemory<Ext>,
    binary8<eorOp, B, Ext>, binary8<adcOp, B, Ext>, binary8<orOp, B, Ext>, binary8<addOp, B, Ext>,
    binary16<loadOp16, D, Ext>, binary16<loadOp16, Y, Ext>, binary16<loadOp16, X, Ext>, binary16<loadOp16, S, Ext>,
};
