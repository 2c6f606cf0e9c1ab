#pragma once
// The registers as the instruction handlers name them: one small record per
// register so that a handler is written once for all of them.

#include "sim/cpu12/cpu12.h"

// A register that is one member of the record.
template <class T, T Cpu12::* Member>
struct MemberRegister {
    using Type = T;
    static T get(const Cpu12& cpu) { return cpu.*Member; }
    static void set(Cpu12& cpu, T value) { cpu.*Member = value; }
};

using RegA = MemberRegister<uint8_t, &Cpu12::a>;
using RegB = MemberRegister<uint8_t, &Cpu12::b>;
using RegX = MemberRegister<uint16_t, &Cpu12::x>;
using RegY = MemberRegister<uint16_t, &Cpu12::y>;
using RegS = MemberRegister<uint16_t, &Cpu12::sp>;

// D is A (high byte) and B (low byte).
struct RegD {
    using Type = uint16_t;
    static uint16_t get(const Cpu12& cpu) { return uint16_t(cpu.a << 8 | cpu.b); }
    static void set(Cpu12& cpu, uint16_t value)
    {
        cpu.a = uint8_t(value >> 8);
        cpu.b = uint8_t(value);
    }
};

// Writes the CCR as ANDCC, ORCC, TFR, EXG, PULC and RTI do: X can be
// cleared but never set by an instruction.
inline void writeCcr(Cpu12& cpu, uint8_t value)
{
    cpu.ccr = uint8_t(value & (cpu.ccr | ~CcrX));
}
