// Reset and the step: one fetch and one table dispatch per instruction.

#include "sim/cpu12.h"

#include "sim/cpu12_bus.h"
#include "sim/cpu12_instructions.h"

void cpu12Reset(Cpu12& cpu, Cpu12Bus& bus)
{
    cpu = Cpu12{};
    cpu.ccr = CcrS | CcrX | CcrI;
    cpu.pc = read16(bus, ResetVector);
}

Cpu12Event cpu12Step(Cpu12& cpu, Cpu12Bus& bus)
{
    if (cpu.stopped || cpu.waiting)
        return Cpu12Event::None;
    return cpu12Page1[fetch8(cpu, bus)](cpu, bus);
}
