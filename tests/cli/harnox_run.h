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

// harnox left running while the test acts on it: what it prints is read as
// it comes, it may be signalled, and its end is awaited with the processor
// time it used (the measure of a spin, whatever the machine's load).
class RunningHarnox {
public:
    explicit RunningHarnox(const std::vector<std::string>& arguments, const std::string& folder = "");
    ~RunningHarnox(); // kills it when the test left it running
    RunningHarnox(const RunningHarnox&) = delete;
    RunningHarnox& operator=(const RunningHarnox&) = delete;

    // Reads its output until `text` is in its standard output or error;
    // false when it ended (or stayed quiet for a minute) first.
    bool waitFor(const std::string& text);
    void signal(int number);
    // Reads the rest of its output and waits for its end.
    HarnoxRun finish();

    double cpuSeconds = 0; // user and system time, once it ended

private:
    int pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    HarnoxRun run_{-1, "", ""};
};
