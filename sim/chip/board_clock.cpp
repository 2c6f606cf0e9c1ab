#include "sim/chip/board_clock.h"

namespace {
constexpr uint64_t NanosecondsPerSecond = 1000000000;

// a * b / c without overflow of a * b, for a whole part and a remainder.
uint64_t scaled(uint64_t a, uint64_t b, uint64_t c) { return a / c * b + a % c * b / c; }
} // namespace

void resetBoardClock(BoardClock& clock, uint32_t oscillatorHz)
{
    clock = BoardClock{oscillatorHz, 0, 0, 2, 1};
}

void switchBusClock(BoardClock& clock, uint64_t cycle, bool pll, uint8_t synr, uint8_t refdv)
{
    // The fraction of a tick under way is dropped: less than one OSCCLK
    // period per switch.
    clock.segmentTicks = ticksAt(clock, cycle);
    clock.segmentCycle = cycle;
    clock.ticksPerCycleNum = pll ? (refdv & 0x0F) + 1u : 2u;
    clock.ticksPerCycleDen = pll ? (synr & 0x3F) + 1u : 1u;
}

uint64_t ticksAt(const BoardClock& clock, uint64_t cycle)
{
    return clock.segmentTicks + (cycle - clock.segmentCycle) * clock.ticksPerCycleNum / clock.ticksPerCycleDen;
}

uint64_t cycleAtTicks(const BoardClock& clock, uint64_t ticks)
{
    if (ticks <= clock.segmentTicks) return clock.segmentCycle;
    const uint64_t scaledTicks = (ticks - clock.segmentTicks) * clock.ticksPerCycleDen;
    return clock.segmentCycle + (scaledTicks + clock.ticksPerCycleNum - 1) / clock.ticksPerCycleNum;
}

uint64_t nanosecondsAt(const BoardClock& clock, uint64_t cycle)
{
    return scaled(ticksAt(clock, cycle), NanosecondsPerSecond, clock.oscillatorHz);
}

uint64_t ticksInNanoseconds(const BoardClock& clock, uint64_t nanoseconds)
{
    return scaled(nanoseconds, clock.oscillatorHz, NanosecondsPerSecond);
}

uint64_t busHz(const BoardClock& clock)
{
    return uint64_t{clock.oscillatorHz} * clock.ticksPerCycleDen / clock.ticksPerCycleNum;
}
