#pragma once
// Why the program stopped, in the words the command line and the window
// share: a breakpoint at PC, with its name; the watchpoint after its access,
// with what was written or read, where, and the instruction that did it; or
// the program's own BGND or SWI.

#include <cstdint>
#include <functional>
#include <string>

#include "link/comparators.h"

// The program's name for an address; empty for none.
using AddressName = std::function<std::string(uint16_t address)>;

// "4016 <test_done>", "3C:8000": where a comparator is armed (a banked
// address goes unnamed).
std::string armedPlace(uint16_t address, int page, const AddressName& nameOf);

// The bytes the watchpoint watches: 2 when B takes a word's second byte,
// 1 on A alone, 0 without one.
int watchedSize(const Comparators& comparators);

// "stopped at breakpoint 4016 <test_done>", "SUM written (2002 = 00 1E) by
// the instruction before 40BE", "stopped at 4000 (BGND or SWI)";
// `watchedBytes` are the watched value's as read after the stop.
std::string stopReasonText(const Comparators& comparators, uint16_t pc, const uint8_t* watchedBytes,
                           const AddressName& nameOf);
// The watchpoint stopped the program at `pc`: no breakpoint is armed there.
bool stoppedByWatchpoint(const Comparators& comparators, uint16_t pc);
