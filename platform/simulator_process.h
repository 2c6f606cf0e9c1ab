#pragma once
// The simulated board as a child process: harnox-sim from beside our own
// binary, started for --simulate and stopped at exit.

#include <string>

struct SimulatorProcess {
    int pid = -1;
    int outputFd = -1;      // its standard output, held open so that it may go on printing
    std::string devicePath; // the terminal side it serves
};

// Starts the board and reads the device path it prints first. Extra
// arguments go to harnox-sim. Returns false, with a reason in `error`, when
// it could not be started.
bool startSimulator(SimulatorProcess& simulator, const char* const* extraArguments, std::string& error);

void stopSimulator(SimulatorProcess& simulator);
