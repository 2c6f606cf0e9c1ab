// SWI, TRAP, RTI, WAI, STOP and BGND: the stack frame of an exception and
// the CPU's own states.

#include "sim/cpu12/cpu12_bus.h"
#include "sim/cpu12/cpu12_instructions.h"
#include "sim/cpu12/cpu12_registers.h"

namespace {

// The frame, from SP up: CCR, B, A, X, Y, return address.
constexpr uint16_t FrameBytes = 9;

void stackRegisters(Cpu12& cpu, Cpu12Bus& bus)
{
    push16(cpu, bus, cpu.pc);
    push16(cpu, bus, cpu.y);
    push16(cpu, bus, cpu.x);
    push8(cpu, bus, cpu.a);
    push8(cpu, bus, cpu.b);
    push8(cpu, bus, cpu.ccr);
}

Cpu12Event enterVector(Cpu12& cpu, Cpu12Bus& bus, uint16_t vector)
{
    stackRegisters(cpu, bus);
    cpu.ccr |= CcrI;
    cpu.pc = read16(cpu, bus, vector);
    return Cpu12Event::None;
}

} // namespace

void enterInterrupt(Cpu12& cpu, Cpu12Bus& bus)
{
    if (cpu.waiting || cpu.stopped) {
        cpu.waiting = false;
        cpu.stopped = false;
        cpu.cycles += WaitEndCycles;
    } else {
        stackRegisters(cpu, bus);
        cpu.cycles += InterruptEntryCycles;
    }
    cpu.ccr |= CcrI;
    cpu.pc = read16(cpu, bus, cpu.interruptVector);
}

Cpu12Event softwareInterrupt(Cpu12& cpu, Cpu12Bus& bus)
{
    return enterVector(cpu, bus, SwiVector);
}

Cpu12Event trap(Cpu12& cpu, Cpu12Bus& bus)
{
    return enterVector(cpu, bus, TrapVector);
}

// With an unmasked interrupt pending, the frame just read stays on the stack
// as the interrupt's own, which it is, and the vector is taken at once.
Cpu12Event returnFromInterrupt(Cpu12& cpu, Cpu12Bus& bus)
{
    writeCcr(cpu, pull8(cpu, bus));
    cpu.b = pull8(cpu, bus);
    cpu.a = pull8(cpu, bus);
    cpu.x = pull16(cpu, bus);
    cpu.y = pull16(cpu, bus);
    cpu.pc = pull16(cpu, bus);
    if (interruptUnmasked(cpu)) {
        cpu.sp = uint16_t(cpu.sp - FrameBytes);
        cpu.ccr |= CcrI;
        cpu.pc = read16(cpu, bus, cpu.interruptVector);
        cpu.cycles += ReturnIntoInterruptCycles;
    }
    return Cpu12Event::None;
}

// WAI and STOP stack the frame ahead of the interrupt that ends them, which
// takes its vector on it.
Cpu12Event waitForInterrupt(Cpu12& cpu, Cpu12Bus& bus)
{
    stackRegisters(cpu, bus);
    cpu.waiting = true;
    return Recheck;
}

// With S set STOP is disabled and does nothing.
Cpu12Event stop(Cpu12& cpu, Cpu12Bus& bus)
{
    if (cpu.ccr & CcrS)
        return Cpu12Event::None;
    stackRegisters(cpu, bus);
    cpu.cycles += StopEntryCycles;
    cpu.stopped = true;
    return Recheck;
}

Cpu12Event background(Cpu12&, Cpu12Bus&)
{
    return Cpu12Event::Background;
}
