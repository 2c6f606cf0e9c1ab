#pragma once
// The serial link kept in memory, linked in place of the system's backend
// where the board lives in the same process: what the program writes waits
// in `written` for the board to take, and nothing ever arrives, since the
// fuzz target hands the board's bytes to the reply parser itself. Every
// function of link/serial_link.h is defined here, so the system's backend is
// never linked beside it.

#include <cstdint>
#include <vector>

#include "link/serial_link.h"

struct SerialPort {
    std::vector<uint8_t> written;
};
