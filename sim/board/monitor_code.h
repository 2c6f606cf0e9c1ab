#pragma once
// The monitor's own code in 0xF800-0xFFFF: its entry, the stop into the
// monitor that every interrupt vector leads to, and the vector table.

#include <cstdint>

constexpr uint16_t MonitorEntry = 0xF800;
constexpr int MonitorCodeSize = 0x800;

// Fills the 2 KiB of the monitor's area, `area[0]` being 0xF800.
void writeMonitorCode(uint8_t* area);
