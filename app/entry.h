#pragma once

#include <vector>

#include "link/watched_value.h"

// Start-up: the main window, the program's symbols, the serial link and the
// wake-up byte, then the main loop. `devicePath` names the serial device;
// null opens COM1. `symbolsPath` names the program's ELF file; a refused one
// gets its notice and the window goes on without symbols. `programFilePath`
// names the file "Program" uses; null: ETHERNET.s19 in the current folder.
// `watches` fill the watch strip below the memory dump, which the window
// grows to hold; without them the window is as before.
// Returns the exit status: 0 once the window closed, PortUnusableStatus
// after the notice of a port that could not be opened.
int harnoxEntry(const char* devicePath, const char* symbolsPath = nullptr, const char* programFilePath = nullptr,
                const std::vector<WatchedValue>& watches = {});

// The command line's status for a port that cannot be used.
constexpr int PortUnusableStatus = 2;
