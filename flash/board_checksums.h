#pragma once
// CRC-32s of ranges of the board's memory, computed on the board: the
// checksum routine loaded into the work area and run there up to the
// breakpoint, its results read back. What it borrows is saved first and put
// back after: the work area's bytes, the registers (SP, Y, X and D by the
// routine's own ending, PC and CCR through the monitor's frames), the page
// register (by the ending) and the breakpoint. The routine runs with
// interrupts masked. A run that has not reached its end within its time
// limit is halted and the ending run alone. A sequence like the flash
// sequences, driven by the frame script's tails and the routine's stop
// report; it ends with a Transaction::Checksums outcome.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "flash/work_area.h"
#include "link/outcome.h"
#include "link/target_state.h"

struct FlashTarget;

struct ChecksumRange {
    uint8_t page; // the page register while the range is read
    uint16_t start;
    uint16_t length;
};

enum class ChecksumPhase : uint8_t {
    None,
    Saving,       // the work area, the registers and the breakpoint read
    Loading,      // the routine and the ranges written, the breakpoint armed, run
    Running,      // the routine runs
    HaltAnswered, // the routine ended just as its limit halted it: the Halt's tail is due
    Ending,       // halted at its limit: the ending runs alone
    Reading,      // the results read
    Restoring,    // what was borrowed put back
};

// The most a run writes into the work area, so that the frames of one run
// stay few: larger work areas take more runs for many ranges.
constexpr int LargestWorkAreaUse = 4096;

struct BoardChecksums {
    WorkArea area;
    // The ranges to check, given before the sequence starts, and their CRCs once it is done.
    std::vector<ChecksumRange> ranges;
    std::vector<uint32_t> results;
    // A run of the routine that has not stopped after this long is halted.
    int timeLimitMilliseconds = 1000;
    // How it ended: the routine was halted at its limit; what it stopped
    // with when not at its end; the registers SP, Y, X and D could not be
    // put back (its ending did not end either).
    bool halted = false;
    uint8_t stopStatus = 0;
    bool registersLost = false;

    // The routine stays in the work area between sequences until put back.
    bool loaded = false;
    bool keepLoaded = false;
    ChecksumPhase phase = ChecksumPhase::None;
    size_t next = 0;  // the first range of the run under way
    size_t batch = 0; // its ranges
    bool haltSent = false;
    bool pageSelected = false; // a run may have left another page selected
    OutcomeKind endKind = OutcomeKind::Done;
    uint8_t endCode = 0;
    // What was found, as it was found: the work area's first savedBytes,
    // the registers, the breakpoint's 0020 and the block 0026-0030 (0026-0028
    // the breakpoint's, 0030 the page register).
    uint16_t savedBytes = 0;
    std::array<uint8_t, LargestWorkAreaUse> saved{};
    RegisterBlock registers{};
    uint8_t breakpointControl = 0;
    std::array<uint8_t, 11> registersFrom0026{};
    // The bytes written, the results read, and the block frames of a script.
    std::array<uint8_t, LargestWorkAreaUse> image{};
    std::array<uint8_t, LargestWorkAreaUse + LargestWorkAreaUse / 256 * 4> blockFrames{};
};

// The ranges one run takes in `area`.
int checksumRunCapacity(const WorkArea& area);

// Computes the CRC-32 of every range of `target.checksums.ranges` into its
// results, in as many runs as the work area needs. With `keepLoaded` the
// routine stays in the work area for the next start; putBackWorkArea then
// ends it. Without it, or when anything failed, everything is put back.
void startBoardChecksums(FlashTarget& target, bool keepLoaded);
// Puts back what the routine borrowed; at once done when nothing is borrowed.
void putBackWorkArea(FlashTarget& target);

void registerChecksumStates(FlashTarget& target);
