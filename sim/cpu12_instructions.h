#pragma once
// The two opcode maps as tables of handlers, and the handlers that live in
// their own files. A handler is entered with PC past the opcode byte(s).

#include "sim/cpu12.h"
#include "sim/cpu12_bus.h"
#include "sim/cpu12_cycles.h"

#include <array>

using Cpu12Handler = Cpu12Event (*)(Cpu12& cpu, Cpu12Bus& bus);

extern const std::array<Cpu12Handler, 256> cpu12Page1;
extern const std::array<Cpu12Handler, 256> cpu12Page2;

// Adds an opcode's count to the cycles, PC past the opcode: on the postbyte
// of an indexed one, which is read for its form.
inline void countCycles(Cpu12& cpu, Cpu12Bus& bus, const Cpu12Timing& timing)
{
    cpu.cycles += timing.indexed == IndexedTiming::None
                      ? timing.cycles
                      : cpu12IndexedCycles[uint8_t(timing.indexed)][read8(bus, cpu.pc)];
}

// A pending interrupt that I does not mask.
inline bool interruptUnmasked(const Cpu12& cpu)
{
    return cpu.interruptVector != 0 && !(cpu.ccr & CcrI);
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

// TFR, EXG and SEX by the register postbyte; the loop primitives.
Cpu12Event transferOrExchange(Cpu12& cpu, Cpu12Bus& bus);
Cpu12Event loopPrimitive(Cpu12& cpu, Cpu12Bus& bus);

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
