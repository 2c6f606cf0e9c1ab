#pragma once
// The command line: `harnox COMMAND [ARGUMENTS] [--port DEVICE | --simulate]
// [--timeout SECONDS] [--quiet] [--symbols FILE]` runs one job and exits;
// without a command the window opens.

#include <string>

// What the window is to open on.
struct WindowRequest {
    std::string port; // empty: COM1
    bool simulate = false;
    std::string symbols; // the program's ELF file; empty: none
};

// The result of runCommandLine when no command was given.
constexpr int OpenTheWindow = -1;

// Parses the arguments and runs the job they name; returns its exit status,
// or OpenTheWindow with `window` filled in.
int runCommandLine(int argc, char** argv, WindowRequest& window);
