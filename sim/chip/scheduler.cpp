#include "sim/chip/scheduler.h"

void resetScheduler(Scheduler& scheduler)
{
    for (uint64_t& due : scheduler.due) due = Never;
    scheduler.earliest = Never;
}

uint64_t nowCycle(const Scheduler& scheduler) { return *scheduler.cycles; }

void schedule(Scheduler& scheduler, PeripheralEvent event, uint64_t cycle)
{
    scheduler.due[static_cast<int>(event)] = cycle;
    scheduler.earliest = Never;
    for (const uint64_t due : scheduler.due)
        if (due < scheduler.earliest) scheduler.earliest = due;
}

uint64_t dueCycle(const Scheduler& scheduler, PeripheralEvent event)
{
    return scheduler.due[static_cast<int>(event)];
}
