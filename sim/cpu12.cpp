// Reset, the run loop and the step: one fetch, one count and one table
// dispatch per instruction.

#include "sim/cpu12.h"

#include "sim/cpu12_bus.h"
#include "sim/cpu12_instructions.h"

namespace {

Cpu12Event execute(Cpu12& cpu, Cpu12Bus& bus)
{
    uint8_t op = fetch8(cpu, bus);
    countCycles(cpu, bus, cpu12Page1Timing[op]);
    return cpu12Page1[op](cpu, bus);
}

} // namespace

void cpu12Reset(Cpu12& cpu, Cpu12Bus& bus)
{
    Cpu12 reset{};
    reset.cycles = cpu.cycles;
    reset.runUntil = cpu.runUntil;
    reset.breakpoint = cpu.breakpoint;
    cpu = reset;
    cpu.ccr = CcrS | CcrX | CcrI;
    cpu.pc = read16(bus, ResetVector);
}

Cpu12Event cpu12Run(Cpu12& cpu, Cpu12Bus& bus)
{
    for (;;) {
        if (interruptUnmasked(cpu))
            enterInterrupt(cpu, bus);
        if (cpu.waiting || cpu.stopped || cpu.cycles >= cpu.runUntil)
            return Cpu12Event::None;
        do {
            if (cpu.pc == cpu.breakpoint)
                return Cpu12Event::Breakpoint;
            Cpu12Event event = execute(cpu, bus);
            if (event != Cpu12Event::None)
                return event;
            if (cpu.waiting || cpu.stopped)
                return Cpu12Event::None;
        } while (cpu.cycles < cpu.runUntil && !interruptUnmasked(cpu));
    }
}

Cpu12Event cpu12Step(Cpu12& cpu, Cpu12Bus& bus)
{
    if (interruptUnmasked(cpu)) {
        enterInterrupt(cpu, bus);
        return Cpu12Event::None;
    }
    if (cpu.stopped || cpu.waiting)
        return Cpu12Event::None;
    return execute(cpu, bus);
}
