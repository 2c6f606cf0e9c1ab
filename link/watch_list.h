#pragma once
// The window's watched values and their bytes as last read, refreshed after
// every stop with one read each (a flash page's through the page window,
// the page register put back), by a frame script; a
// Transaction::WatchedValues outcome says they are in. Empty without --watch.

#include <array>
#include <cstdint>
#include <vector>

#include "link/outcome.h"
#include "link/watched_value.h"

struct Target;

struct WatchList {
    std::vector<WatchedValue> values;
    std::vector<std::array<uint8_t, LargestWatchedValue>> bytes;
    bool read = false; // the bytes are of the last stop
};

void watchValues(Target& target, const std::vector<WatchedValue>& values);
// Reads them all; right after a stop sequence its last tail is still due.
void readWatchedValues(Target& target, bool afterStop);
// Called with every outcome the target reports: a stop outside a stepping
// sequence, and the end of one, read the values again.
void watchListSeesOutcome(Target& target, const Outcome& outcome);
