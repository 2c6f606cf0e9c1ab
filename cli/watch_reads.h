#pragma once
// The watched values after a stop: each read with one memory read (a flash
// page's through the page window, the page register put back) and printed on
// its own line, "SUM = 00 1E".

#include <vector>

#include "cli/job.h"
#include "link/watched_value.h"

using WatchedValues = std::vector<WatchedValue>;

// False after a message.
bool printWatchedValues(Job& job, const WatchedValues& values);

// A debug job, then the watched values when it succeeded.
int withWatchedValues(Job& job, const WatchedValues& values, int (*body)(Job& job));
