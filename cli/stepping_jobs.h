#pragma once
// The jobs that step by the program's structure: `next`, `until` and the
// line steps, each the core's stepping sequence, printed after every stop
// as `step` prints, with the watched values. Each returns the exit status,
// after a message when it failed.

#include <cstdint>

#include "cli/watch_reads.h"

enum class StepUnit : uint8_t { Instruction, Line };

// `step [N] [--line]` with watched values.
int stepWatchingJob(Job& job, uint32_t steps, StepUnit unit, const WatchedValues& values);
// `next [N] [--line]`: calls stepped over.
int nextJob(Job& job, uint32_t steps, StepUnit unit, const WatchedValues& values);
int untilJob(Job& job, uint16_t address, const WatchedValues& values);
