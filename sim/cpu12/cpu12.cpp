// Reset, the run loop and the step: one fetch, one count and one switch
// per instruction, with the instructions inlined into it and the registers
// in a copy of the CPU's own, so that they stay in machine registers.

#include "sim/cpu12/cpu12.h"

#include "sim/cpu12/cpu12_page1.h"

namespace {

inline Cpu12Event execute(Cpu12& cpu, Cpu12& visible, Cpu12Bus& bus)
{
    uint8_t op = fetch8(cpu, bus);
    countCycles(cpu, cpu12Page1Timing[op]);
    return page1::executePage1(op, cpu, visible, bus);
}

// Runs instructions from `visible`'s registers until the cycle limit, a
// breakpoint or an event; the registers go back to `visible` at the end. The
// callbacks may lower the limit at any access, but leave the breakpoints.
// Without a breakpoint (`Watching` false) the loop compares no PC.
template <bool Watching>
inline Cpu12Event runInstructions(Cpu12& visible, Cpu12Bus& bus)
{
    Cpu12 cpu;
    copyRegisters(visible, cpu);
    const uint32_t first = visible.breakpoints[0];
    const uint32_t second = visible.breakpoints[1];
    const uint32_t third = visible.breakpoints[2];
    Cpu12Event event = Cpu12Event::None;
    while (event == Cpu12Event::None && cpu.cycles < visible.runUntil) {
        if (Watching && (cpu.pc == first || cpu.pc == second || cpu.pc == third)) {
            event = Cpu12Event::Breakpoint;
            break;
        }
        event = execute(cpu, visible, bus);
    }
    copyRegisters(cpu, visible);
    return event;
}

} // namespace

void cpu12Reset(Cpu12& cpu, Cpu12Bus& bus)
{
    bus.cpu = &cpu;
    Cpu12 reset{};
    reset.cycles = cpu.cycles;
    reset.runUntil = cpu.runUntil;
    for (int index = 0; index < BreakpointCount; ++index) reset.breakpoints[index] = cpu.breakpoints[index];
    cpu = reset;
    cpu.ccr = CcrS | CcrX | CcrI;
    cpu.pc = read16(cpu, bus, ResetVector);
}

// Pending interrupts, WAI and STOP are looked at before each run of
// instructions; an instruction that may change them ends its run.
[[gnu::flatten]] Cpu12Event cpu12Run(Cpu12& cpu, Cpu12Bus& bus)
{
    bus.cpu = &cpu;
    for (;;) {
        if (interruptUnmasked(cpu))
            enterInterrupt(cpu, bus);
        if (cpu.waiting || cpu.stopped)
            return Cpu12Event::None;
        const bool watching = cpu.breakpoints[0] != NoBreakpoint || cpu.breakpoints[1] != NoBreakpoint ||
                              cpu.breakpoints[2] != NoBreakpoint;
        Cpu12Event event = watching ? runInstructions<true>(cpu, bus) : runInstructions<false>(cpu, bus);
        if (event != Recheck)
            return event;
    }
}

[[gnu::flatten]] Cpu12Event cpu12Step(Cpu12& cpu, Cpu12Bus& bus)
{
    bus.cpu = &cpu;
    if (interruptUnmasked(cpu)) {
        enterInterrupt(cpu, bus);
        return Cpu12Event::None;
    }
    if (cpu.stopped || cpu.waiting)
        return Cpu12Event::None;
    Cpu12 running;
    copyRegisters(cpu, running);
    Cpu12Event event = execute(running, cpu, bus);
    copyRegisters(running, cpu);
    return event == Recheck ? Cpu12Event::None : event;
}
