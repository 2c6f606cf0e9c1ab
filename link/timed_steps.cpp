#include "link/timed_steps.h"

#include "link/target.h"
#include "platform/platform.h"

namespace {
void removeAt(TimedSteps& steps, int index)
{
    for (int i = index; i + 1 < steps.count; ++i) steps.pending[i] = steps.pending[i + 1];
    --steps.count;
}
} // namespace

void scheduleStep(Target& target, int delayMilliseconds, TimedStepRun run, bool holdsCommands)
{
    cancelStep(target, run);
    TimedSteps& steps = target.timedSteps;
    if (steps.count == TimedSteps::Capacity) return;
    const uint64_t due = platform().milliseconds() + static_cast<uint64_t>(delayMilliseconds);
    steps.pending[steps.count++] = {due, run, holdsCommands};
}

void cancelStep(Target& target, TimedStepRun run)
{
    TimedSteps& steps = target.timedSteps;
    for (int i = 0; i < steps.count; ++i) {
        if (steps.pending[i].run == run) {
            removeAt(steps, i);
            return;
        }
    }
}

void runDueSteps(Target& target)
{
    TimedSteps& steps = target.timedSteps;
    const uint64_t now = platform().milliseconds();
    for (int i = 0; i < steps.count;) {
        if (steps.pending[i].due > now) {
            ++i;
            continue;
        }
        // Taken off first: the step may schedule or cancel steps itself.
        const TimedStepRun run = steps.pending[i].run;
        removeAt(steps, i);
        run(target);
        i = 0;
    }
}

int millisecondsToNextStep(const Target& target, int limit)
{
    const TimedSteps& steps = target.timedSteps;
    const uint64_t now = platform().milliseconds();
    uint64_t shortest = static_cast<uint64_t>(limit);
    for (int i = 0; i < steps.count; ++i) {
        const uint64_t due = steps.pending[i].due;
        if (due <= now) return 0;
        if (due - now < shortest) shortest = due - now;
    }
    return static_cast<int>(shortest);
}

bool commandsHeld(const Target& target)
{
    const TimedSteps& steps = target.timedSteps;
    for (int i = 0; i < steps.count; ++i) {
        if (steps.pending[i].holdsCommands) return true;
    }
    return false;
}
