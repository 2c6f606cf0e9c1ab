#include "sim/chip/clock_generator.h"

#include "sim/chip/chip.h"

namespace {
constexpr uint8_t WatchdogRate = 0x07; // COPCTL CR2:0
constexpr uint8_t ArmValue = 0x55;
constexpr uint8_t RestartValue = 0xAA;

uint64_t nowTick(const Chip& chip) { return ticksAt(chip.clock, nowCycle(chip.scheduler)); }

uint8_t reg(const Chip& chip, uint16_t address) { return chip.registers[address]; }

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

void scheduleAtTick(Chip& chip, PeripheralEvent event, uint64_t tick)
{
    schedule(chip.scheduler, event, tick == Never ? Never : cycleAtTicks(chip.clock, tick));
}

// The bus clock follows PLLSEL and the PLL's ratio; the events timed in
// OSCCLK ticks move to their new cycles.
void followBusClock(Chip& chip, const ClockGenerator& crg)
{
    switchBusClock(chip.clock, nowCycle(chip.scheduler), (reg(chip, ClkselAddress) & Pllsel) != 0,
                   reg(chip, SynrAddress), reg(chip, RefdvAddress));
    scheduleAtTick(chip, PeripheralEvent::RealTimeInterrupt, crg.rtiTick);
    scheduleAtTick(chip, PeripheralEvent::Watchdog, crg.watchdogTick);
}

void startLock(const Chip& chip, ClockGenerator& crg)
{
    crg.lockTick = (reg(chip, PllctlAddress) & Pllon) != 0
                       ? nowTick(chip) + ticksInNanoseconds(chip.clock, LockNanoseconds)
                       : Never;
}

bool locked(const Chip& chip, const ClockGenerator& crg) { return nowTick(chip) >= crg.lockTick; }

void restartRti(Chip& chip, ClockGenerator& crg)
{
    const uint64_t period = rtiPeriod(reg(chip, RtictlAddress));
    crg.rtiTick = period == 0 ? Never : nowTick(chip) + period;
    scheduleAtTick(chip, PeripheralEvent::RealTimeInterrupt, crg.rtiTick);
}

void restartWatchdog(Chip& chip, ClockGenerator& crg)
{
    const uint64_t period = watchdogPeriod(reg(chip, CopctlAddress));
    crg.watchdogTick = period == 0 ? Never : nowTick(chip) + period;
    scheduleAtTick(chip, PeripheralEvent::Watchdog, crg.watchdogTick);
}

void writeArmcop(Chip& chip, ClockGenerator& crg, uint8_t value)
{
    if (crg.watchdogTick == Never) return;
    if (value == ArmValue) {
        crg.armed = true;
    } else if (value == RestartValue) {
        if (crg.armed) restartWatchdog(chip, crg);
        crg.armed = false;
    } else {
        chip.watchdogReset = true;
    }
}
} // namespace

void resetClockGenerator(Chip& chip, ClockGenerator& crg)
{
    chip.registers[PllctlAddress] = PllctlAtReset;
    crg.rtiTick = Never;
    crg.watchdogTick = Never;
    crg.armed = false;
    startLock(chip, crg);
    followBusClock(chip, crg);
}

uint8_t peekClockGenerator(const Chip& chip, const ClockGenerator& crg, uint16_t address)
{
    if (address == CrgflgAddress) return (reg(chip, address) & Rtif) | (locked(chip, crg) ? Lock : 0);
    if (address == ArmcopAddress) return 0;
    return reg(chip, address);
}

void writeClockGenerator(Chip& chip, ClockGenerator& crg, uint16_t address, uint8_t value)
{
    uint8_t* registers = chip.registers;
    const uint8_t before = registers[address];
    switch (address) {
    case SynrAddress:
    case RefdvAddress:
        registers[address] = value;
        startLock(chip, crg);
        if ((registers[ClkselAddress] & Pllsel) != 0) followBusClock(chip, crg);
        break;
    case CrgflgAddress: registers[address] = before & ~(value & Rtif) & Rtif; break;
    case ClkselAddress:
        // The PLL is selected only once it has locked.
        if (!locked(chip, crg)) value &= static_cast<uint8_t>(~Pllsel);
        registers[address] = value;
        if (((before ^ value) & Pllsel) != 0) followBusClock(chip, crg);
        break;
    case PllctlAddress:
        registers[address] = value;
        if (((before ^ value) & Pllon) != 0) startLock(chip, crg);
        break;
    case RtictlAddress:
        registers[address] = value;
        restartRti(chip, crg);
        break;
    case CopctlAddress:
        registers[address] = value;
        restartWatchdog(chip, crg);
        break;
    case ArmcopAddress: writeArmcop(chip, crg, value); break;
    default: registers[address] = value; break;
    }
}

void realTimeInterruptDue(Chip& chip, ClockGenerator& crg)
{
    chip.registers[CrgflgAddress] |= Rtif;
    const uint64_t period = rtiPeriod(reg(chip, RtictlAddress));
    const uint64_t now = nowTick(chip);
    while (crg.rtiTick <= now) crg.rtiTick += period;
    scheduleAtTick(chip, PeripheralEvent::RealTimeInterrupt, crg.rtiTick);
}

void watchdogDue(Chip& chip)
{
    chip.watchdogReset = true;
    schedule(chip.scheduler, PeripheralEvent::Watchdog, Never);
}

uint16_t clockGeneratorVector(const Chip& chip)
{
    const bool requested = (reg(chip, CrgflgAddress) & Rtif) != 0 && (reg(chip, CrgintAddress) & Rtie) != 0;
    return requested ? RealTimeInterruptVector : 0;
}
