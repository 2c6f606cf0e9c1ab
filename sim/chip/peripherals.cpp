#include "sim/chip/peripherals.h"

namespace {
using Peek = uint8_t (*)(const Peripherals& peripherals, uint16_t address);
using Access = void (*)(Peripherals& peripherals, uint16_t address);
using Write = void (*)(Peripherals& peripherals, uint16_t address, uint8_t value);
using Requests = uint16_t (*)(const Peripherals& peripherals);

void accessNothing(Peripherals&, uint16_t) {}

struct Module {
    uint16_t first;
    uint16_t last;
    Peek peek;
    Access access; // what a CPU read does besides
    Write write;
    Requests requests;
};

// Each block's functions, handed the chip and the block's own state.
constexpr Module modules[] = {
    {Dbgc1Address, DebugModuleEnd, [](const Peripherals& p, uint16_t address) { return p.registers[address]; },
     accessNothing, [](Peripherals& p, uint16_t address, uint8_t value) { p.registers[address] = value; },
     [](const Peripherals&) { return uint16_t{0}; }},
    {SynrAddress, ArmcopAddress,
     [](const Peripherals& p, uint16_t address) { return peekClockGenerator(p, p.clockGenerator, address); },
     accessNothing,
     [](Peripherals& p, uint16_t address, uint8_t value) { writeClockGenerator(p, p.clockGenerator, address, value); },
     [](const Peripherals& p) { return clockGeneratorVector(p); }},
    {TiosAddress, 0x005F, [](const Peripherals& p, uint16_t address) { return peekTimer(p, p.timer, address); },
     [](Peripherals& p, uint16_t address) { accessTimer(p, p.timer, address); },
     [](Peripherals& p, uint16_t address, uint8_t value) { writeTimer(p, p.timer, address, value); },
     [](const Peripherals& p) { return timerVector(p); }},
    {Sci1Address, 0x00D7, [](const Peripherals& p, uint16_t address) { return peekSci(p, p.sci1, address); },
     [](Peripherals& p, uint16_t address) { accessSci(p.sci1, address); },
     [](Peripherals& p, uint16_t address, uint8_t value) { writeSci(p, p.sci1, address, value); },
     [](const Peripherals& p) { return sciVector(p, p.sci1); }},
};

// By PeripheralEvent.
constexpr void (*eventHandlers[PeripheralEventCount])(Peripherals& peripherals) = {
    [](Peripherals& p) { realTimeInterruptDue(p, p.clockGenerator); },
    [](Peripherals& p) { watchdogDue(p); },
    [](Peripherals& p) { timerDue(p, p.timer); },
    [](Peripherals& p) { sciTransmitDue(p, p.sci1); },
    [](Peripherals& p) { sciReceiveDue(p, p.sci1); },
};

const Module* moduleAt(uint16_t address)
{
    for (const Module& module : modules)
        if (address >= module.first && address <= module.last) return &module;
    return nullptr;
}
} // namespace

void powerOnPeripherals(Peripherals& peripherals, uint8_t* registers, Cpu12* cpu, uint32_t oscillatorHz)
{
    peripherals.registers = registers;
    peripherals.cpu = cpu;
    peripherals.scheduler.cycles = &cpu->cycles;
    resetBoardClock(peripherals.clock, oscillatorHz);
    peripherals.sci1.sentCount = 0;
    resetPeripherals(peripherals);
}

void resetPeripherals(Peripherals& peripherals)
{
    resetScheduler(peripherals.scheduler);
    peripherals.watchdogReset = false;
    resetDebugModule(peripherals, peripherals.debug);
    resetClockGenerator(peripherals, peripherals.clockGenerator);
    resetTimer(peripherals, peripherals.timer);
    resetSci(peripherals, peripherals.sci1);
    peripherals.cpu->interruptVector = 0;
}

bool isPeripheralRegister(uint16_t address) { return moduleAt(address) != nullptr; }

uint8_t peekPeripheral(const Peripherals& peripherals, uint16_t address)
{
    return moduleAt(address)->peek(peripherals, address);
}

uint8_t readPeripheral(Peripherals& peripherals, uint16_t address)
{
    const Module& module = *moduleAt(address);
    const uint8_t value = module.peek(peripherals, address);
    module.access(peripherals, address);
    updateRequests(peripherals);
    return value;
}

void writePeripheral(Peripherals& peripherals, uint16_t address, uint8_t value)
{
    moduleAt(address)->write(peripherals, address, value);
    updateRequests(peripherals);
}

void watchCpuAccess(Peripherals& peripherals, uint16_t address, BusAccess access)
{
    DebugModule& debug = peripherals.debug;
    watchAccess(peripherals, debug, address, peripherals.registers[PpageAddress], access);
    if (debug.forcedMatch) peripherals.cpu->runUntil = peripherals.cpu->cycles;
}

void runDueEvents(Peripherals& peripherals)
{
    Scheduler& scheduler = peripherals.scheduler;
    const uint64_t now = nowCycle(peripherals.scheduler);
    while (scheduler.earliest <= now) {
        for (int event = 0; event < PeripheralEventCount; ++event)
            if (scheduler.due[event] <= now) eventHandlers[event](peripherals);
    }
    updateRequests(peripherals);
}

void updateRequests(Peripherals& peripherals)
{
    Cpu12& cpu = *peripherals.cpu;
    uint16_t highest = 0;
    for (const Module& module : modules) {
        const uint16_t vector = module.requests(peripherals);
        if (vector > highest) highest = vector;
    }
    const uint16_t programVector = highest == 0 ? 0 : static_cast<uint16_t>(highest - ProgramVectorOffset);
    // A request raised now is taken at the next instruction boundary.
    if (programVector != 0 && programVector != cpu.interruptVector) cpu.runUntil = cpu.cycles;
    cpu.interruptVector = programVector;
    if (peripherals.watchdogReset) cpu.runUntil = cpu.cycles;
    if (peripherals.scheduler.earliest < cpu.runUntil) cpu.runUntil = peripherals.scheduler.earliest;
}

int sciTypedRoom(const Peripherals& peripherals) { return sciTypedRoom(peripherals.sci1); }

void sciType(Peripherals& peripherals, const uint8_t* bytes, int count)
{
    sciType(peripherals, peripherals.sci1, bytes, count);
}
