#pragma once
// The heartbeat: each pass takes at most one window message (none while a
// timed step holds commands), runs the steps that are due, hands every
// received byte to the reply parser, shows the flash job in the title, then
// waits on the serial port and the window together until a byte, a message
// or the next step's time; with none of them, without a limit.

struct FlashTarget;

// One pass; false once the window is gone and the loop is to end.
// `devicePath` is the serial device, opened again at the next command that
// talks to the board after the line went away.
bool runMainLoopPass(FlashTarget& target, const char* devicePath);

void runMainLoop(FlashTarget& target, const char* devicePath);
