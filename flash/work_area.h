#pragma once
// The work area: RAM of the board that neither the program nor the monitor
// uses while a job runs, where the checksum routine is loaded and run. Its
// layout is the routine's (flash/checksum_routine.s): the routine's bytes,
// the slots Harnox fills, then the ranges, RangeRecordBytes each.

#include <cstdint>

#include "flash/checksum_routine_bytes.h"

struct FlashImage;

struct WorkArea {
    uint16_t start = 0;
    uint16_t size = 0; // 0: no work area
};

inline bool hasWorkArea(const WorkArea& area) { return area.size != 0; }

// A range's page, start and length; the routine writes its CRC over the last
// four, or clears the page byte of a range of erased bytes alone.
constexpr int RangeRecordBytes = 5;
constexpr uint8_t ErasedRangePage = 0x00;

// The work area's bytes that a run over `ranges` ranges uses, from its start.
constexpr int workAreaBytesFor(int ranges) { return ChecksumRoutineRanges + ranges * RangeRecordBytes; }

// The least a work area can be: the routine and one range.
constexpr int SmallestWorkArea = workAreaBytesFor(1);
// The size given when none is: the routine and room for a few dozen ranges.
constexpr uint16_t DefaultWorkAreaSize = 0x200;

// The board's RAM.
constexpr uint16_t BoardRamStart = 0x2000;
constexpr uint32_t BoardRamEnd = 0x4000;

// harnox-sim's monitor keeps nothing in RAM, and the demo uses 2000-2005 and
// its stack below 3F80: this much is free on the simulated board.
constexpr WorkArea SimulatedBoardWorkArea{0x3000, DefaultWorkAreaSize};

// Why `area` cannot be the work area, in words ("it overlaps the monitor's
// F800-FFFF"); null when it can. With an `image`, the work area may not
// hold a byte of it either.
const char* workAreaRefusal(const WorkArea& area, const FlashImage* image, char* text, int size);
