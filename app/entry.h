#pragma once
// Start-up: the main window, the serial link and the wake-up byte, then the
// main loop. `devicePath` names the serial device; null opens COM1.
// Returns the exit status.
int harnoxEntry(const char* devicePath);
