#include "sim/chip/timer.h"

#include "sim/chip/chip.h"

namespace {
constexpr uint32_t CounterSpan = 0x10000;
constexpr int ChannelCount = 8;
constexpr uint16_t TcEnd = Tc0Address + 2 * ChannelCount;

uint8_t reg(const Chip& chip, uint16_t address) { return chip.registers[address]; }

bool enabled(const Chip& chip) { return (reg(chip, Tscr1Address) & Ten) != 0; }
int prescaleShift(const Chip& chip) { return reg(chip, Tscr2Address) & PrescalerBits; }

uint16_t compareValue(const Chip& chip, int channel)
{
    const uint16_t address = static_cast<uint16_t>(Tc0Address + 2 * channel);
    return static_cast<uint16_t>(reg(chip, address) << 8 | reg(chip, address + 1));
}

// With TCRE and channel 7 an output compare, the counter runs 0 to TC7 and
// starts again at 0 (once it is at or below TC7); else it runs round all
// 65,536 values.
struct Counting {
    uint32_t period; // CounterSpan when free-running
    bool wrapsFirst; // above TC7: up to 0xFFFF and round to 0 before the period applies
};

Counting counting(const Chip& chip, const Timer& timer)
{
    const bool resetOn7 = (reg(chip, Tscr2Address) & Tcre) != 0 && (reg(chip, TiosAddress) & 0x80) != 0;
    if (!resetOn7) return {CounterSpan, false};
    const uint32_t period = compareValue(chip, 7) + 1u;
    return {period, timer.baseCount >= period};
}

// The counter `ticks` after the base.
uint16_t countAfter(const Chip& chip, const Timer& timer, uint64_t ticks)
{
    const Counting c = counting(chip, timer);
    const uint64_t base = timer.baseCount;
    if (!c.wrapsFirst) return static_cast<uint16_t>((base + ticks) % c.period);
    if (base + ticks < CounterSpan) return static_cast<uint16_t>(base + ticks);
    return static_cast<uint16_t>((base + ticks - CounterSpan) % c.period);
}

// The ticks after the base until the counter next becomes `value` (at least
// one); 0 when it never does. Reaching 0 by running round from 0xFFFF is the
// overflow, asked for with `overflow`.
uint64_t ticksUntil(const Chip& chip, const Timer& timer, uint32_t value, bool overflow)
{
    const Counting c = counting(chip, timer);
    const uint32_t base = timer.baseCount;
    if (c.wrapsFirst) {
        const uint32_t toWrap = CounterSpan - base;
        if (overflow) return toWrap;
        if (value > base) return value - base;
        return value < c.period ? toWrap + value : 0;
    }
    if (overflow && c.period != CounterSpan) return 0;
    if (value >= c.period) return 0;
    const uint32_t ahead = (value + c.period - base) % c.period;
    return ahead == 0 ? c.period : ahead;
}

// The cycle of the tick `ticks` after the base; Never for 0 (never).
uint64_t cycleOfTick(const Chip& chip, const Timer& timer, uint64_t ticks)
{
    return ticks == 0 ? Never : timer.baseCycle + (ticks << prescaleShift(chip));
}

// The compares that came by now set their flags; the base moves to now.
void catchUp(Chip& chip, Timer& timer)
{
    const uint64_t now = nowCycle(chip.scheduler);
    if (!enabled(chip)) {
        timer.baseCycle = now;
        timer.checkedCycle = now;
        return;
    }
    uint8_t* registers = chip.registers;
    const uint8_t compares = reg(chip, TiosAddress);
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if ((compares >> channel & 1) == 0) continue;
        if (cycleOfTick(chip, timer, ticksUntil(chip, timer, compareValue(chip, channel), false)) <= now)
            registers[Tflg1Address] |= static_cast<uint8_t>(1 << channel);
    }
    if (cycleOfTick(chip, timer, ticksUntil(chip, timer, 0, true)) <= now) registers[Tflg2Address] |= Tof;
    const uint64_t ticks = (now - timer.baseCycle) >> prescaleShift(chip);
    timer.baseCount = countAfter(chip, timer, ticks);
    timer.baseCycle += ticks << prescaleShift(chip);
    timer.checkedCycle = now;
}

// The next compare or overflow, from the base.
void scheduleNext(Chip& chip, const Timer& timer)
{
    uint64_t next = Never;
    if (enabled(chip)) {
        const uint8_t compares = reg(chip, TiosAddress);
        for (int channel = 0; channel < ChannelCount; ++channel) {
            if ((compares >> channel & 1) == 0) continue;
            const uint64_t cycle = cycleOfTick(chip, timer, ticksUntil(chip, timer, compareValue(chip, channel), false));
            if (cycle < next) next = cycle;
        }
        const uint64_t overflow = cycleOfTick(chip, timer, ticksUntil(chip, timer, 0, true));
        if (overflow < next) next = overflow;
    }
    schedule(chip.scheduler, PeripheralEvent::Timer, next);
}

bool fastFlagClear(const Chip& chip) { return (reg(chip, Tscr1Address) & Tffca) != 0; }

// TCNT at `cycle` (not before the base).
uint16_t timerCount(const Chip& chip, const Timer& timer, uint64_t cycle)
{
    if (!enabled(chip)) return timer.baseCount;
    return countAfter(chip, timer, (cycle - timer.baseCycle) >> prescaleShift(chip));
}
} // namespace

void resetTimer(Chip& chip, Timer& timer)
{
    timer = Timer{nowCycle(chip.scheduler), nowCycle(chip.scheduler), 0};
    schedule(chip.scheduler, PeripheralEvent::Timer, Never);
}

uint8_t peekTimer(const Chip& chip, const Timer& timer, uint16_t address)
{
    if (address != TcntAddress && address != TcntAddress + 1) return reg(chip, address);
    const uint16_t count = timerCount(chip, timer, nowCycle(chip.scheduler));
    return static_cast<uint8_t>(address == TcntAddress ? count >> 8 : count & 0xFF);
}

void accessTimer(Chip& chip, Timer& timer, uint16_t address)
{
    if ((address != TcntAddress && address != TcntAddress + 1) || !fastFlagClear(chip)) return;
    catchUp(chip, timer);
    chip.registers[Tflg2Address] &= static_cast<uint8_t>(~Tof);
}

void writeTimer(Chip& chip, Timer& timer, uint16_t address, uint8_t value)
{
    catchUp(chip, timer);
    uint8_t* registers = chip.registers;
    if (address == Tflg1Address || address == Tflg2Address) {
        registers[address] &= static_cast<uint8_t>(~value);
    } else if (address == TcntAddress || address == TcntAddress + 1) {
        // The counter is not written in the chip's normal modes.
    } else {
        registers[address] = value;
        if (address >= Tc0Address && address < TcEnd && fastFlagClear(chip))
            registers[Tflg1Address] &= static_cast<uint8_t>(~(1 << ((address - Tc0Address) / 2)));
    }
    scheduleNext(chip, timer);
}

void timerDue(Chip& chip, Timer& timer)
{
    catchUp(chip, timer);
    scheduleNext(chip, timer);
}

uint16_t timerVector(const Chip& chip)
{
    const uint8_t channels = reg(chip, Tflg1Address) & reg(chip, TieAddress);
    for (int channel = 0; channel < ChannelCount; ++channel)
        if ((channels >> channel & 1) != 0) return static_cast<uint16_t>(TimerChannel0Vector - 2 * channel);
    const bool overflow = (reg(chip, Tflg2Address) & Tof) != 0 && (reg(chip, Tscr2Address) & Toi) != 0;
    return overflow ? TimerOverflowVector : 0;
}
