#include "sim/chip/clock_generator.h"

#include "sim/chip/peripherals.h"

namespace {
constexpr uint8_t WatchdogRate = 0x07; // COPCTL CR2:0
constexpr uint8_t ArmValue = 0x55;
constexpr uint8_t RestartValue = 0xAA;

uint64_t nowTick(const Peripherals& peripherals) { return ticksAt(peripherals.clock, nowCycle(peripherals)); }

uint8_t reg(const Peripherals& peripherals, uint16_t address) { return peripherals.registers[address]; }

// (RTR3:0 + 1) * 2^(RTR6:4 + 9) OSCCLK ticks; 0 when RTR6:4 is 0 (off).
uint64_t rtiPeriod(uint8_t rtictl)
{
    const int exponent = rtictl >> 4 & 0x07;
    return exponent == 0 ? 0 : uint64_t{(rtictl & 0x0Fu) + 1} << (exponent + 9);
}

// 2^14, 2^16, 2^18, 2^20, 2^22, 2^23, 2^24 OSCCLK ticks for CR2:0 = 1 to 7.
uint64_t watchdogPeriod(uint8_t copctl)
{
    constexpr int exponents[] = {0, 14, 16, 18, 20, 22, 23, 24};
    const int rate = copctl & WatchdogRate;
    return rate == 0 ? 0 : uint64_t{1} << exponents[rate];
}

void scheduleAtTick(Peripherals& peripherals, PeripheralEvent event, uint64_t tick)
{
    schedule(peripherals.scheduler, event, tick == Never ? Never : cycleAtTicks(peripherals.clock, tick));
}

// The bus clock follows PLLSEL and the PLL's ratio; the events timed in
// OSCCLK ticks move to their new cycles.
void followBusClock(Peripherals& peripherals)
{
    const ClockGenerator& crg = peripherals.clockGenerator;
    switchBusClock(peripherals.clock, nowCycle(peripherals), (reg(peripherals, ClkselAddress) & Pllsel) != 0,
                   reg(peripherals, SynrAddress), reg(peripherals, RefdvAddress));
    scheduleAtTick(peripherals, PeripheralEvent::RealTimeInterrupt, crg.rtiTick);
    scheduleAtTick(peripherals, PeripheralEvent::Watchdog, crg.watchdogTick);
}

void startLock(Peripherals& peripherals)
{
    peripherals.clockGenerator.lockTick = (reg(peripherals, PllctlAddress) & Pllon) != 0
                                              ? nowTick(peripherals) + ticksInNanoseconds(peripherals.clock, LockNanoseconds)
                                              : Never;
}

bool locked(const Peripherals& peripherals) { return nowTick(peripherals) >= peripherals.clockGenerator.lockTick; }

void restartRti(Peripherals& peripherals)
{
    const uint64_t period = rtiPeriod(reg(peripherals, RtictlAddress));
    peripherals.clockGenerator.rtiTick = period == 0 ? Never : nowTick(peripherals) + period;
    scheduleAtTick(peripherals, PeripheralEvent::RealTimeInterrupt, peripherals.clockGenerator.rtiTick);
}

void restartWatchdog(Peripherals& peripherals)
{
    const uint64_t period = watchdogPeriod(reg(peripherals, CopctlAddress));
    peripherals.clockGenerator.watchdogTick = period == 0 ? Never : nowTick(peripherals) + period;
    scheduleAtTick(peripherals, PeripheralEvent::Watchdog, peripherals.clockGenerator.watchdogTick);
}

void writeArmcop(Peripherals& peripherals, uint8_t value)
{
    ClockGenerator& crg = peripherals.clockGenerator;
    if (crg.watchdogTick == Never) return;
    if (value == ArmValue) {
        crg.armed = true;
    } else if (value == RestartValue) {
        if (crg.armed) restartWatchdog(peripherals);
        crg.armed = false;
    } else {
        peripherals.watchdogReset = true;
    }
}
} // namespace

void resetClockGenerator(Peripherals& peripherals)
{
    peripherals.registers[PllctlAddress] = PllctlAtReset;
    ClockGenerator& crg = peripherals.clockGenerator;
    crg.rtiTick = Never;
    crg.watchdogTick = Never;
    crg.armed = false;
    startLock(peripherals);
    followBusClock(peripherals);
}

uint8_t peekClockGenerator(const Peripherals& peripherals, uint16_t address)
{
    if (address == CrgflgAddress) return (reg(peripherals, address) & Rtif) | (locked(peripherals) ? Lock : 0);
    if (address == ArmcopAddress) return 0;
    return reg(peripherals, address);
}

void writeClockGenerator(Peripherals& peripherals, uint16_t address, uint8_t value)
{
    uint8_t* registers = peripherals.registers;
    const uint8_t before = registers[address];
    switch (address) {
    case SynrAddress:
    case RefdvAddress:
        registers[address] = value;
        startLock(peripherals);
        if ((registers[ClkselAddress] & Pllsel) != 0) followBusClock(peripherals);
        break;
    case CrgflgAddress: registers[address] = before & ~(value & Rtif) & Rtif; break;
    case ClkselAddress:
        // The PLL is selected only once it has locked.
        if (!locked(peripherals)) value &= static_cast<uint8_t>(~Pllsel);
        registers[address] = value;
        if (((before ^ value) & Pllsel) != 0) followBusClock(peripherals);
        break;
    case PllctlAddress:
        registers[address] = value;
        if (((before ^ value) & Pllon) != 0) startLock(peripherals);
        break;
    case RtictlAddress:
        registers[address] = value;
        restartRti(peripherals);
        break;
    case CopctlAddress:
        registers[address] = value;
        restartWatchdog(peripherals);
        break;
    case ArmcopAddress: writeArmcop(peripherals, value); break;
    default: registers[address] = value; break;
    }
}

void realTimeInterruptDue(Peripherals& peripherals)
{
    ClockGenerator& crg = peripherals.clockGenerator;
    peripherals.registers[CrgflgAddress] |= Rtif;
    const uint64_t period = rtiPeriod(reg(peripherals, RtictlAddress));
    const uint64_t now = nowTick(peripherals);
    while (crg.rtiTick <= now) crg.rtiTick += period;
    scheduleAtTick(peripherals, PeripheralEvent::RealTimeInterrupt, crg.rtiTick);
}

void watchdogDue(Peripherals& peripherals)
{
    peripherals.watchdogReset = true;
    schedule(peripherals.scheduler, PeripheralEvent::Watchdog, Never);
}

uint16_t clockGeneratorVector(const Peripherals& peripherals)
{
    const bool requested = (reg(peripherals, CrgflgAddress) & Rtif) != 0 && (reg(peripherals, CrgintAddress) & Rtie) != 0;
    return requested ? RealTimeInterruptVector : 0;
}
