#pragma once
// `run --wait` and `continue`: the program runs until it stops, and the job
// says where and why: a breakpoint (with its name), the watchpoint (what was
// written or read, where, and the instruction that did it), a BGND or SWI,
// the watchdog's reset. --timeout is the run's limit: the board is halted
// then, as at an interruption, and the job says so and fails.

#include "cli/job.h"
#include "link/watched_value.h"

#include <vector>

int runWaitJob(Job& job, const std::vector<WatchedValue>& watches);
