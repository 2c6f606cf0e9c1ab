#pragma once
// The heartbeat: each pass takes at most one window message (none while a
// timed step holds commands), runs the steps that are due, hands every
// received byte to the reply parser, shows the flash job in the title, then
// waits 50 ms at the most: less when a byte arrives or a step falls due.

struct FlashTarget;

// One pass; false once the window is gone and the loop is to end.
bool runMainLoopPass(FlashTarget& target);

void runMainLoop(FlashTarget& target);
