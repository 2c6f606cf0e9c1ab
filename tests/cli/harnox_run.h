#pragma once
// The harnox program of the build directory run to its end as a user runs
// it, with what it printed and its exit status.

#include <string>
#include <vector>

struct HarnoxRun {
    int status;       // the exit status, -1 when it did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs a program (found on PATH when the name has no folder) with its
// arguments in `folder` (the test's own when empty), to its end.
HarnoxRun runProgram(const std::vector<std::string>& commandLine, const std::string& folder = "");

// Runs `harnox ARGUMENTS...` in `folder` (the test's own when empty).
HarnoxRun runHarnox(const std::vector<std::string>& arguments, const std::string& folder = "");

// As above where no window system can be reached: no display, and Qt left
// to choose its platform.
HarnoxRun runHarnoxWithoutDisplay(const std::vector<std::string>& arguments);

// As above with standard error on a terminal; `err` holds what the terminal got.
HarnoxRun runHarnoxOnTerminal(const std::vector<std::string>& arguments);

std::string buildPath(const std::string& relative);
