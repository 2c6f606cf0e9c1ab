#pragma once
// Steps of a transaction that are due at a time rather than at a byte: the
// wake-up byte 500 ms after Reset, the end of an erase whose reply never
// comes. The loop that drives the target runs them when they are due, so
// nothing holds the thread meanwhile.

#include <cstdint>

struct Target;

using TimedStepRun = void (*)(Target& target);

struct TimedStep {
    uint64_t due;
    TimedStepRun run;
    // The window takes no command while the step is pending, so that no
    // frame goes between the step's first frame and its last.
    bool holdsCommands;
};

struct TimedSteps {
    static constexpr int Capacity = 4;
    TimedStep pending[Capacity] = {};
    int count = 0;
};

// Schedules `run` `delayMilliseconds` from now, in place of a pending step
// with the same `run`.
void scheduleStep(Target& target, int delayMilliseconds, TimedStepRun run, bool holdsCommands = false);

// Drops the pending step with this `run`, if there is one.
void cancelStep(Target& target, TimedStepRun run);

// Runs every step that is due, each once.
void runDueSteps(Target& target);

// Milliseconds until the next step is due (0 when one is), at most `limit`.
int millisecondsToNextStep(const Target& target, int limit);

// True while a step that holds commands is pending.
bool commandsHeld(const Target& target);
