#pragma once
// The PC's copy of what is to be written into the target's flash: one cell
// per 16-bit target address, with the position of the programming walk.

#include <cstdint>

constexpr int32_t FlashCellCount = 65536;
// Bit 15 of a cell: the file supplied a byte for this address (bits 0-7).
constexpr uint16_t PresentCell = 0x8000;
// The image counts its present cells in chunks of this many, so that the
// walk and the progress pass over an empty chunk without reading its cells.
constexpr int32_t CellChunkSize = 256;
constexpr int32_t CellChunkCount = FlashCellCount / CellChunkSize;

struct FlashImage {
    // Written through storeCell only, which keeps presentInChunk right.
    uint16_t cells[FlashCellCount];
    // The present cells of each chunk.
    uint16_t presentInChunk[CellChunkCount];
    // The next cell the walk examines; FlashCellCount once it passed the last.
    int32_t programmingCursor;
    // The page the walk selected last; 0 (never a page) before its first.
    uint8_t programmingPage;
};

inline bool isPresent(uint16_t cell) { return (cell & PresentCell) != 0; }

// The cell at `address` present with `value`.
void storeCell(FlashImage& image, int32_t address, uint8_t value);

// The first present cell at `cell` or after it; FlashCellCount when none is.
int32_t nextPresentCell(const FlashImage& image, int32_t cell);

// The image's present cells below `end`.
long presentCellsBelow(const FlashImage& image, int32_t end);

// Every cell absent, the walk at its start.
void resetFlashImage(FlashImage& image);

// Every cell absent; the walk keeps its position.
void clearFlashCells(FlashImage& image);
