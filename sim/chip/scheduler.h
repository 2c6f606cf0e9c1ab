#pragma once
// The cycles at which the board's peripherals need attention next, on the
// CPU's cycle counter, which is the board's time: the board runs the CPU
// until the earliest of them, so that no peripheral works on every
// instruction.

#include <cstdint>

enum class PeripheralEvent : uint8_t {
    RealTimeInterrupt,
    Watchdog,
    Timer,
    Sci1Transmit,
    Sci1Receive,
};
constexpr int PeripheralEventCount = 5;

constexpr uint64_t Never = UINT64_MAX;

struct Scheduler {
    const uint64_t* cycles; // the CPU's cycle counter
    uint64_t due[PeripheralEventCount];
    uint64_t earliest;
};

// Nothing due.
void resetScheduler(Scheduler& scheduler);
// The cycle counter now.
uint64_t nowCycle(const Scheduler& scheduler);
// `event` due at `cycle` (Never: not at all), in place of when it was due.
void schedule(Scheduler& scheduler, PeripheralEvent event, uint64_t cycle);
uint64_t dueCycle(const Scheduler& scheduler, PeripheralEvent event);
