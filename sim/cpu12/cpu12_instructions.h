#pragma once
// The instruction handlers compiled apart from the run loop, and how the
// run loop calls them. A handler is entered with PC past the opcode byte(s).

#include "sim/cpu12/cpu12.h"
#include "sim/cpu12/cpu12_bus.h"
#include "sim/cpu12/cpu12_cycles.h"

using Cpu12Handler = Cpu12Event (*)(Cpu12& cpu, Cpu12Bus& bus);

// What a handler returns, besides the events cpu12Run reports, when the
// run loop must look again at what it checks only between runs of
// instructions: a pending interrupt the instruction may have unmasked (it
// may have cleared I), or a CPU that now waits or stops.
constexpr Cpu12Event Recheck = static_cast<Cpu12Event>(0xFF);

// Adds an opcode's own count to the cycles; an indexed one's postbyte adds
// its form's count as it is decoded (the row of the others counts nothing).
inline void countCycles(Cpu12& cpu, const Cpu12Timing& timing)
{
    cpu.cycles += timing.cycles;
    cpu.indexedRow = uint8_t(timing.indexed);
}

// A pending interrupt that I does not mask.
inline bool interruptUnmasked(const Cpu12& cpu)
{
    return cpu.interruptVector != 0 && !(cpu.ccr & CcrI);
}

// While it runs, the run loop keeps the registers and the cycles in a copy
// of its own, `cpu`, apart from the CPU the board sees, `visible`, whose
// `cycles` a slow access brings up to date for the board's callbacks and
// whose `runUntil` and `interruptVector` the callbacks change. WAI and STOP,
// which run on `visible`, set its `waiting` and `stopped`, and TFR and EXG keep
// the temporaries there; the copy has no use for them.
inline void copyRegisters(const Cpu12& from, Cpu12& to)
{
    to.pc = from.pc;
    to.sp = from.sp;
    to.x = from.x;
    to.y = from.y;
    to.a = from.a;
    to.b = from.b;
    to.ccr = from.ccr;
    to.indexedRow = from.indexedRow;
    to.cycles = from.cycles;
}

// A handler compiled apart, run on the visible CPU.
template <Cpu12Handler H>
inline Cpu12Event outside(Cpu12& cpu, Cpu12& visible, Cpu12Bus& bus)
{
    copyRegisters(cpu, visible);
    Cpu12Event event = H(visible, bus);
    copyRegisters(visible, cpu);
    return event;
}

// Takes the pending interrupt: the frame stacked (unless a WAI stacked it),
// I set, PC from the vector.
void enterInterrupt(Cpu12& cpu, Cpu12Bus& bus);

// Exceptions and the CPU's own states.
Cpu12Event softwareInterrupt(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event trap(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event returnFromInterrupt(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event waitForInterrupt(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event stop(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event background(Cpu12& cpu, Cpu12Bus& bus);

// Multiplies, divides, multiply-and-accumulate, decimal adjust, tables.
Cpu12Event mul(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event emul(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event emuls(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event ediv(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event edivs(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event idiv(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event idivs(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event fdiv(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event emacs(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event daa(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event tbl(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event etbl(Cpu12& cpu, Cpu12Bus& bus);

// Fuzzy logic.
Cpu12Event mem(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event wav(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event wavr(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event rev(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event revw(Cpu12& cpu, Cpu12Bus& bus);
