#pragma once
// The monitor's own code as the board holds it from power-on, made once, for
// the targets that hold the board to never changing it.

#include <cstdint>

#include "sim/board/monitor_code.h"

struct MonitorCodeImage {
    uint8_t bytes[MonitorCodeSize];
    MonitorCodeImage() { writeMonitorCode(bytes); }
};
