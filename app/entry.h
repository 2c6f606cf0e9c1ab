#pragma once
// Start-up: the main window, the program's symbols, the serial link and the
// wake-up byte, then the main loop. `devicePath` names the serial device;
// null opens COM1. `symbolsPath` names the program's ELF file; a refused one
// gets its notice and the window goes on without symbols. Returns the exit
// status.
int harnoxEntry(const char* devicePath, const char* symbolsPath = nullptr);
