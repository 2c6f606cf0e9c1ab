#include "sim/chip/timer.h"

#include "sim/chip/peripherals.h"

namespace {
constexpr uint32_t CounterSpan = 0x10000;
constexpr int ChannelCount = 8;
constexpr uint16_t TcEnd = Tc0Address + 2 * ChannelCount;

uint8_t reg(const Peripherals& peripherals, uint16_t address) { return peripherals.registers[address]; }

bool enabled(const Peripherals& peripherals) { return (reg(peripherals, Tscr1Address) & Ten) != 0; }
int prescaleShift(const Peripherals& peripherals) { return reg(peripherals, Tscr2Address) & PrescalerBits; }

uint16_t compareValue(const Peripherals& peripherals, int channel)
{
    const uint16_t address = static_cast<uint16_t>(Tc0Address + 2 * channel);
    return static_cast<uint16_t>(reg(peripherals, address) << 8 | reg(peripherals, address + 1));
}

// With TCRE and channel 7 an output compare, the counter runs 0 to TC7 and
// starts again at 0 (once it is at or below TC7); else it runs round all
// 65,536 values.
struct Counting {
    uint32_t period; // CounterSpan when free-running
    bool wrapsFirst; // above TC7: up to 0xFFFF and round to 0 before the period applies
};

Counting counting(const Peripherals& peripherals)
{
    const bool resetOn7 = (reg(peripherals, Tscr2Address) & Tcre) != 0 && (reg(peripherals, TiosAddress) & 0x80) != 0;
    if (!resetOn7) return {CounterSpan, false};
    const uint32_t period = compareValue(peripherals, 7) + 1u;
    return {period, peripherals.timer.baseCount >= period};
}

// The counter `ticks` after the base.
uint16_t countAfter(const Peripherals& peripherals, uint64_t ticks)
{
    const Counting c = counting(peripherals);
    const uint64_t base = peripherals.timer.baseCount;
    if (!c.wrapsFirst) return static_cast<uint16_t>((base + ticks) % c.period);
    if (base + ticks < CounterSpan) return static_cast<uint16_t>(base + ticks);
    return static_cast<uint16_t>((base + ticks - CounterSpan) % c.period);
}

// The ticks after the base until the counter next becomes `value` (at least
// one); 0 when it never does. Reaching 0 by running round from 0xFFFF is the
// overflow, asked for with `overflow`.
uint64_t ticksUntil(const Peripherals& peripherals, uint32_t value, bool overflow)
{
    const Counting c = counting(peripherals);
    const uint32_t base = peripherals.timer.baseCount;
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
uint64_t cycleOfTick(const Peripherals& peripherals, uint64_t ticks)
{
    return ticks == 0 ? Never : peripherals.timer.baseCycle + (ticks << prescaleShift(peripherals));
}

// The compares that came by now set their flags; the base moves to now.
void catchUp(Peripherals& peripherals)
{
    Timer& timer = peripherals.timer;
    const uint64_t now = nowCycle(peripherals);
    if (!enabled(peripherals)) {
        timer.baseCycle = now;
        timer.checkedCycle = now;
        return;
    }
    uint8_t* registers = peripherals.registers;
    const uint8_t compares = reg(peripherals, TiosAddress);
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if ((compares >> channel & 1) == 0) continue;
        if (cycleOfTick(peripherals, ticksUntil(peripherals, compareValue(peripherals, channel), false)) <= now)
            registers[Tflg1Address] |= static_cast<uint8_t>(1 << channel);
    }
    if (cycleOfTick(peripherals, ticksUntil(peripherals, 0, true)) <= now) registers[Tflg2Address] |= Tof;
    const uint64_t ticks = (now - timer.baseCycle) >> prescaleShift(peripherals);
    timer.baseCount = countAfter(peripherals, ticks);
    timer.baseCycle += ticks << prescaleShift(peripherals);
    timer.checkedCycle = now;
}

// The next compare or overflow, from the base.
void scheduleNext(Peripherals& peripherals)
{
    uint64_t next = Never;
    if (enabled(peripherals)) {
        const uint8_t compares = reg(peripherals, TiosAddress);
        for (int channel = 0; channel < ChannelCount; ++channel) {
            if ((compares >> channel & 1) == 0) continue;
            const uint64_t cycle = cycleOfTick(peripherals, ticksUntil(peripherals, compareValue(peripherals, channel), false));
            if (cycle < next) next = cycle;
        }
        const uint64_t overflow = cycleOfTick(peripherals, ticksUntil(peripherals, 0, true));
        if (overflow < next) next = overflow;
    }
    schedule(peripherals.scheduler, PeripheralEvent::Timer, next);
}

bool fastFlagClear(const Peripherals& peripherals) { return (reg(peripherals, Tscr1Address) & Tffca) != 0; }

// TCNT at `cycle` (not before the base).
uint16_t timerCount(const Peripherals& peripherals, uint64_t cycle)
{
    if (!enabled(peripherals)) return peripherals.timer.baseCount;
    return countAfter(peripherals, (cycle - peripherals.timer.baseCycle) >> prescaleShift(peripherals));
}
} // namespace

void resetTimer(Peripherals& peripherals)
{
    peripherals.timer = Timer{nowCycle(peripherals), nowCycle(peripherals), 0};
    schedule(peripherals.scheduler, PeripheralEvent::Timer, Never);
}

uint8_t peekTimer(const Peripherals& peripherals, uint16_t address)
{
    if (address != TcntAddress && address != TcntAddress + 1) return reg(peripherals, address);
    const uint16_t count = timerCount(peripherals, nowCycle(peripherals));
    return static_cast<uint8_t>(address == TcntAddress ? count >> 8 : count & 0xFF);
}

void accessTimer(Peripherals& peripherals, uint16_t address)
{
    if ((address != TcntAddress && address != TcntAddress + 1) || !fastFlagClear(peripherals)) return;
    catchUp(peripherals);
    peripherals.registers[Tflg2Address] &= static_cast<uint8_t>(~Tof);
}

void writeTimer(Peripherals& peripherals, uint16_t address, uint8_t value)
{
    catchUp(peripherals);
    uint8_t* registers = peripherals.registers;
    if (address == Tflg1Address || address == Tflg2Address) {
        registers[address] &= static_cast<uint8_t>(~value);
    } else if (address == TcntAddress || address == TcntAddress + 1) {
        // The counter is not written in the chip's normal modes.
    } else {
        registers[address] = value;
        if (address >= Tc0Address && address < TcEnd && fastFlagClear(peripherals))
            registers[Tflg1Address] &= static_cast<uint8_t>(~(1 << ((address - Tc0Address) / 2)));
    }
    scheduleNext(peripherals);
}

void timerDue(Peripherals& peripherals)
{
    catchUp(peripherals);
    scheduleNext(peripherals);
}

uint16_t timerVector(const Peripherals& peripherals)
{
    const uint8_t channels = reg(peripherals, Tflg1Address) & reg(peripherals, TieAddress);
    for (int channel = 0; channel < ChannelCount; ++channel)
        if ((channels >> channel & 1) != 0) return static_cast<uint16_t>(TimerChannel0Vector - 2 * channel);
    const bool overflow = (reg(peripherals, Tflg2Address) & Tof) != 0 && (reg(peripherals, Tscr2Address) & Toi) != 0;
    return overflow ? TimerOverflowVector : 0;
}
