#pragma once
// The PC's copy of what is to be written into the target's flash: one cell
// per 16-bit target address, with the position of the programming walk.

#include <cstdint>

constexpr int32_t FlashCellCount = 65536;
// Bit 15 of a cell: the file supplied a byte for this address (bits 0-7).
constexpr uint16_t PresentCell = 0x8000;

struct FlashImage {
    uint16_t cells[FlashCellCount];
    // The next cell the walk examines; FlashCellCount once it passed the last.
    int32_t programmingCursor;
    // The page the walk selected last; 0 (never a page) before its first.
    uint8_t programmingPage;
};

inline bool isPresent(uint16_t cell) { return (cell & PresentCell) != 0; }

// Every cell absent, the walk at its start.
void resetFlashImage(FlashImage& image);

// Every cell absent; the walk keeps its position.
void clearFlashCells(FlashImage& image);
