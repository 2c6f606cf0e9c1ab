#pragma once
// The chip as each block of its register block (0000-03FF) sees it: the
// block's bytes, which keep what is written; simulated time, the cycle
// counter through the scheduler and OSCCLK ticks through the clock; the
// scheduler, on which a block books its events; and the board's reset that
// a block may ask for. Each block's own state is its own, handed to its
// functions beside the chip.

#include <cstdint>

#include "sim/chip/board_clock.h"
#include "sim/chip/scheduler.h"

struct Chip {
    uint8_t* registers;
    BoardClock clock;
    Scheduler scheduler;
    bool watchdogReset; // the watchdog timed out; the board resets itself
};
