#pragma once
// The window's watchpoint: "Set Watchpoint..." arms writes of a value on
// comparators A and B over what the board holds (the module read, its
// table changed, the difference written), and while one is armed each stop
// outside a stepping sequence that the module, a BGND or an SWI made (not a
// halt, a step or a reset) reads why it stopped: the module, then the
// watched bytes, by the frame script. A Transaction::Watchpoint outcome ends
// the arming (Refused, the ArmRefusal as its code, when the pair holds
// breakpoints that C cannot take); a Transaction::StopReason outcome says
// the reason is in, and the watched values are read after it.

#include <array>
#include <cstdint>

#include "link/comparators.h"

struct Outcome;
struct Target;

struct WindowWatchpoint {
    bool armed = false;
    uint16_t address = 0; // the last one asked for
    int size = 2;
    // The module as the board holds it: read at the last stop, or as armed.
    DebugModuleImage module{};
    DebugModuleImage change{};
    std::array<uint8_t, 2> bytes{};
    bool reasonRead = false; // the reason is of the last stop
};

// Arms writes of `size` bytes (1 or 2) at `address`, on a stopped board.
void armWindowWatchpoint(Target& target, uint16_t address, int size);
// Called with every outcome the target reports, before the receiver.
void windowWatchpointSeesOutcome(Target& target, const Outcome& outcome);
