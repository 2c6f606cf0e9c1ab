#pragma once
// The simulated board as a child process: harnox-sim from beside our own
// binary, else (on POSIX) from the installed bin/ folder of our prefix, else
// from PATH; started for --simulate and stopped at exit.

#include <string>

// The running process as the operating system's backend holds it.
struct SimulatorChild;

struct SimulatorProcess {
    SimulatorChild* child = nullptr;
    std::string devicePath; // what it serves: its pseudo-terminal, or its named pipe on Windows
};

// Starts the board and reads the device path it prints first. Extra
// arguments go to harnox-sim. Returns false, with a reason in `error`, when
// it could not be started.
bool startSimulator(SimulatorProcess& simulator, const char* const* extraArguments, std::string& error);

void stopSimulator(SimulatorProcess& simulator);
