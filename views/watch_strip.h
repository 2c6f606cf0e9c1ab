#pragma once
// The watch strip below the memory dump: each watched value as last read,
// "SUM = 00 1E", 32 bytes a row, further rows under the first byte. Without
// watched values nothing is painted and the strip takes no room.

#include "platform/platform.h"

struct Target;
struct WatchList;

// The strip's height in pixels, from its top below the dump; 0 without values.
int watchStripHeight(const WatchList& watches);

// Rows from below `top` (the dump's bottom) at `left`.
void paintWatchStrip(const Target& target, PaintContext& context, int top, int left);
