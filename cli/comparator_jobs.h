#pragma once
// `breakpoint` and `watchpoint`: the debug module read from the board, its
// table of comparators changed, the frames of the change written, and the
// table printed, a line for each thing armed, with names where the
// program's symbols give them. A change the module cannot take is refused with what
// is armed and what to clear, and nothing is written.

#include <string>
#include <vector>

#include "cli/banked_address.h"
#include "cli/job.h"
#include "link/comparators.h"

enum class ComparatorChange : uint8_t { Arm, Clear, List };

// Arm: the code breakpoints become `addresses` (one to three), the
// watchpoint kept; Clear: those at `addresses`, or every one.
int breakpointJob(Job& job, ComparatorChange change, const std::vector<BankedAddress>& addresses);
// Arm: the watchpoint over `size` bytes (1 or 2) at `at`; Clear: none.
int watchpointJob(Job& job, ComparatorChange change, const BankedAddress& at, int size, WatchedAccess access);

// The comparators as the board holds them; false after a message.
bool readComparators(Job& job, DebugModuleImage& module);

// What is armed, a line each: "breakpoint at 4016 <test_done>", "watchpoint
// on 2002 <SUM>, 2 bytes, writes"; C's first, then A's and B's.
std::vector<std::string> armedLines(const Job& job, const Comparators& comparators);
