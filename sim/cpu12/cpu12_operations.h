#pragma once
// Handler templates shared by the opcode maps: one per shape of instruction,
// made concrete by an operation, a register and an addressing mode.

#include "sim/cpu12/cpu12_addressing.h"
#include "sim/cpu12/cpu12_alu.h"
#include "sim/cpu12/cpu12_instructions.h"
#include "sim/cpu12/cpu12_registers.h"

constexpr Mode Imm = Mode::Immediate;
constexpr Mode Dir = Mode::Direct;
constexpr Mode Ext = Mode::Extended;
constexpr Mode Idx = Mode::Indexed;

template <Binary8 Op, class R, Mode M>
Cpu12Event binary8(Cpu12& cpu, Cpu12Bus& bus)
{
    uint8_t m = operand<uint8_t, M>(cpu, bus);
    R::set(cpu, Op(cpu.ccr, R::get(cpu), m));
    return Cpu12Event::None;
}

template <Binary16 Op, class R, Mode M>
Cpu12Event binary16(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t m = operand<uint16_t, M>(cpu, bus);
    R::set(cpu, Op(cpu.ccr, R::get(cpu), m));
    return Cpu12Event::None;
}

// Register to register: ABA, SBA, CBA, TAB, TBA.
template <Binary8 Op, class R, class S>
Cpu12Event registers8(Cpu12& cpu, Cpu12Bus&)
{
    R::set(cpu, Op(cpu.ccr, R::get(cpu), S::get(cpu)));
    return Cpu12Event::None;
}

template <class R, Mode M>
Cpu12Event store(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t address = operandAddress<M>(cpu, bus);
    if constexpr (sizeof(typename R::Type) == 1)
        write8(cpu, bus, address, logic8(cpu.ccr, R::get(cpu)));
    else
        write16(cpu, bus, address, logic16(cpu.ccr, R::get(cpu)));
    return Cpu12Event::None;
}

template <Unary8 Op, class R>
Cpu12Event unaryRegister(Cpu12& cpu, Cpu12Bus&)
{
    R::set(cpu, Op(cpu.ccr, R::get(cpu)));
    return Cpu12Event::None;
}

template <Unary8 Op, Mode M>
Cpu12Event unaryMemory(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t address = operandAddress<M>(cpu, bus);
    write8(cpu, bus, address, Op(cpu.ccr, read8(cpu, bus, address)));
    return Cpu12Event::None;
}

// TST reads without writing back; CLR writes without reading.
template <Mode M>
Cpu12Event testMemory(Cpu12& cpu, Cpu12Bus& bus)
{
    tstOp(cpu.ccr, read8(cpu, bus, operandAddress<M>(cpu, bus)));
    return Cpu12Event::None;
}

template <Mode M>
Cpu12Event clearMemory(Cpu12& cpu, Cpu12Bus& bus)
{
    write8(cpu, bus, operandAddress<M>(cpu, bus), clrOp(cpu.ccr, 0));
    return Cpu12Event::None;
}

// The sixteen branch conditions in the order of the opcode map's row 2.
template <int Condition>
constexpr bool branchTaken(uint8_t ccr)
{
    bool n = ccr & CcrN, z = ccr & CcrZ, v = ccr & CcrV, c = ccr & CcrC;
    switch (Condition) {
    case 0x0: return true;            // BRA
    case 0x1: return false;           // BRN
    case 0x2: return !(c || z);       // BHI
    case 0x3: return c || z;          // BLS
    case 0x4: return !c;              // BCC
    case 0x5: return c;               // BCS
    case 0x6: return !z;              // BNE
    case 0x7: return z;               // BEQ
    case 0x8: return !v;              // BVC
    case 0x9: return v;               // BVS
    case 0xA: return !n;              // BPL
    case 0xB: return n;               // BMI
    case 0xC: return n == v;          // BGE
    case 0xD: return n != v;          // BLT
    case 0xE: return !z && n == v;    // BGT
    default: return z || n != v;      // BLE
    }
}

template <int Condition>
Cpu12Event branch(Cpu12& cpu, Cpu12Bus& bus)
{
    int8_t offset = int8_t(fetch8(cpu, bus));
    if (branchTaken<Condition>(cpu.ccr)) {
        cpu.pc = uint16_t(cpu.pc + offset);
        cpu.cycles += BranchTakenCycles;
    }
    return Cpu12Event::None;
}

template <int Condition>
Cpu12Event longBranch(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t offset = fetch16(cpu, bus);
    if (branchTaken<Condition>(cpu.ccr)) {
        cpu.pc = uint16_t(cpu.pc + offset);
        cpu.cycles += LongBranchTakenCycles;
    }
    return Cpu12Event::None;
}
