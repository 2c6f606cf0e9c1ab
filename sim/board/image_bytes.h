#pragma once
// Where a program file's bytes go and their programming into the board's
// flash, for every kind of file harnox-sim takes: addresses below 0x10000
// are 16-bit, the window 0x8000-0xBFFF being page 0x3C; above it a file
// names the pages banked (0x3C8000-0x3FBFFF) or linear (0x0F0000-0x0FFFFF),
// one of the two in a file.

#include <cstddef>
#include <cstdint>

#include "sim/board/board_memory.h"

// How the file named its pages so far; a file keeps to one naming.
enum class PageNaming : uint8_t { None, Banked, Linear };

// Bytes the file gives from `start` on. `digits` is how many hexadecimal
// digits the file's addresses are told in; `piece` what holds the bytes in
// the file ("record", "segment").
struct ImageRun {
    uint32_t start;
    const uint8_t* bytes;
    size_t count;
    int digits;
    const char* piece;
};

// Programs the run through the page register; false with the reason in
// `problem` at the first byte in no page, of another naming, or that the
// flash cannot hold.
bool programImageRun(BoardMemory& memory, const ImageRun& run, PageNaming& fileNaming, char* problem,
                     size_t problemSize);
