#pragma once
// The command line's platform on a clock that moves only when the fuzz
// target moves it, so that the timed steps (Reset's wake-up, an erase's time
// limit) come when the script says and the runs repeat exactly.

#include <cstdint>

#include "cli/console_platform.h"

class FuzzPlatform final : public ConsolePlatform {
public:
    uint64_t now = 0;
    uint64_t milliseconds() override { return now; }
};
