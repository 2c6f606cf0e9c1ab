#pragma once
// The command line: `harnox COMMAND [ARGUMENTS] [--port DEVICE | --simulate]
// [--timeout SECONDS] [--quiet] [--symbols FILE]` runs one job and exits;
// without a command the window opens.

#include <string>
#include <vector>

#include "link/watched_value.h"

// What the window is to open on.
struct WindowRequest {
    std::string port; // empty: COM1
    bool simulate = false;
    std::string symbols; // the program's ELF file; empty: none
    std::string programFile; // the file "Program" uses; empty: ETHERNET.s19
    // With simulate, the S-record file the board starts with programmed (the
    // program file, as harnox-sim takes S-records); empty: none.
    std::string boardImage;
    std::vector<WatchedValue> watches; // --watch, for the watch strip
};

// The result of runCommandLine when no command was given.
constexpr int OpenTheWindow = -1;

// Parses the arguments and runs the job they name; returns its exit status,
// or OpenTheWindow with `window` filled in.
int runCommandLine(int argc, char** argv, WindowRequest& window);
