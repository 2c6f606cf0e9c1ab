#pragma once
// The program's console: SCI1's line on a port of its own (a pseudo-terminal
// with a link at the path given), which a terminal program opens.

#include "sim/chip/peripherals.h"
#include "sim/host/board_port.h"

// What SCI1 sent goes to the port; what was typed there goes down SCI1's
// line, as much as it has room for.
void serveConsole(BoardPort& port, Peripherals& peripherals);
