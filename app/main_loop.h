#pragma once
// The heartbeat: each pass takes at most one window message, hands every
// received byte to the reply parser, then pauses 50 ms, less when a byte
// arrives meanwhile.

struct Target;

// One pass; false once the window is gone and the loop is to end.
bool runMainLoopPass(Target& target);

void runMainLoop(Target& target);
