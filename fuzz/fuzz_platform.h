#pragma once
// The command line's platform with pauses that take no time, so that a fuzz
// target runs the erase sequences and Reset at full speed.

#include "cli/console_platform.h"

class FuzzPlatform final : public ConsolePlatform {
public:
    void pause(int) override {}
};
