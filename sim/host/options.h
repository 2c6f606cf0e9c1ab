#pragma once
// The command line of harnox-sim.

#include <cstdint>

#include "sim/host/faults.h"

struct SimOptions {
    const char* imagePath; // nullptr: flash left erased
    const char* linkPath;  // nullptr: no symbolic link
    const char* consolePath; // nullptr: SCI1 goes nowhere
    uint32_t oscillatorHz;
    bool paced;
    int adapterMilliseconds; // 0: no adapter
    Faults faults;
};

enum class OptionsResult : uint8_t { Serve, HelpShown, Invalid };

// Reads the arguments; prints the help, or what is wrong, itself.
OptionsResult parseOptions(int argc, char** argv, SimOptions& options);
