#pragma once
// The board's clocks: the bus clock that the cycle counter counts, OSCCLK/2
// or PLLCLK/2, and simulated time in OSCCLK ticks, which a switch of the
// bus clock leaves running on.

#include <cstdint>

constexpr uint32_t DefaultOscillatorHz = 25000000;

struct BoardClock {
    uint32_t oscillatorHz;
    // Since `segmentCycle` (the cycle of the last switch, at `segmentTicks`)
    // a bus cycle lasts ticksPerCycleNum / ticksPerCycleDen OSCCLK ticks.
    uint64_t segmentCycle;
    uint64_t segmentTicks;
    uint32_t ticksPerCycleNum;
    uint32_t ticksPerCycleDen;
};

// At power-on: the bus at OSCCLK/2, time zero.
void resetBoardClock(BoardClock& clock, uint32_t oscillatorHz);
// From `cycle` on the bus runs at OSCCLK/2 (pll false) or at
// PLLCLK/2 = OSCCLK * (SYNR+1) / (REFDV+1).
void switchBusClock(BoardClock& clock, uint64_t cycle, bool pll, uint8_t synr, uint8_t refdv);

// OSCCLK ticks elapsed at `cycle` (not before the last switch).
uint64_t ticksAt(const BoardClock& clock, uint64_t cycle);
// The first cycle at which `ticks` have elapsed (not before the last switch).
uint64_t cycleAtTicks(const BoardClock& clock, uint64_t ticks);
// Simulated time at `cycle`.
uint64_t nanosecondsAt(const BoardClock& clock, uint64_t cycle);
// OSCCLK ticks in `nanoseconds`.
uint64_t ticksInNanoseconds(const BoardClock& clock, uint64_t nanoseconds);
// The bus clock's frequency now.
uint64_t busHz(const BoardClock& clock);
