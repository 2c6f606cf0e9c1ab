#pragma once
// The PC's copy of what is to be written into the target's flash: one cell
// per 16-bit target address, then the cells of page 3D, which has no 16-bit
// address of its own; with the position of the programming walk.
//
// The program pages have two names each: 3E:8000-BFFF is 4000-7FFF, 3C is
// the window 8000-BFFF, 3F:8000-BFFF is C000-FFFF. Either name reaches the
// same cell. Page 3D's offset 8000 + k is cell 10000 + k.

#include <cstdint>

#include "flash/flash_pages.h"

// The cells of the 16-bit address space, 0000-FFFF.
constexpr int32_t FlashCellCount = 0x10000;
// Cells no file may set: the register block, 0000-03FF, and the monitor's
// own code, F800-FFFF, which the monitor refuses to program over.
constexpr int32_t RegisterBlockEnd = 0x0400;
constexpr int32_t MonitorCodeFirst = 0xF800;
// The cells of page 3D follow them.
constexpr int32_t ParameterBlockCells = FlashCellCount;
constexpr int32_t FlashPageBytes = 0x4000;
constexpr int32_t ImageCellCount = FlashCellCount + FlashPageBytes;
// A page's offsets as the window shows them, 8000-BFFF.
constexpr uint16_t PageWindowFirst = 0x8000;
constexpr uint16_t PageWindowLast = 0xBFFF;

// Bit 15 of a cell: the file supplied a byte for this address (bits 0-7).
constexpr uint16_t PresentCell = 0x8000;
// The image counts its present cells in chunks of this many, so that the
// walk and the progress pass over an empty chunk without reading its cells.
constexpr int32_t CellChunkSize = 256;
constexpr int32_t CellChunkCount = ImageCellCount / CellChunkSize;

// How a file named a byte: by its 16-bit address or by page and offset.
enum class CellName : uint8_t { Address, Page };

struct FlashImage {
    // Written through storeCell only, which keeps presentInChunk right.
    uint16_t cells[ImageCellCount];
    // The present cells of each chunk.
    uint16_t presentInChunk[CellChunkCount];
    // Which names gave each 16-bit cell its byte, one bit a cell, so that a
    // byte given by both names with two values is found.
    uint64_t givenByAddress[FlashCellCount / 64];
    uint64_t givenByPage[FlashCellCount / 64];
    // The next cell the walk examines; the walk's end once it passed the last.
    int32_t programmingCursor;
    // The page the walk selected last; 0 (never a page) before its first.
    uint8_t programmingPage;
};

inline bool isPresent(uint16_t cell) { return (cell & PresentCell) != 0; }
inline uint8_t cellValue(uint16_t cell) { return static_cast<uint8_t>(cell); }

// How storeCell went: the cell holds the value, or it kept the other value
// that a byte before gave it under the same name, or under its other name.
enum class CellStore : uint8_t { Stored, OtherValue, OtherValueOtherName };

// The cell present with `value`. A cell already present with another value
// keeps it: no byte of a file replaces another.
CellStore storeCell(FlashImage& image, int32_t cell, uint8_t value, CellName name = CellName::Address);

// The first present cell at `cell` or after it and below `end`; `end` when none is.
int32_t nextPresentCell(const FlashImage& image, int32_t cell, int32_t end = ImageCellCount);

// The image's present cells below `end`.
long presentCellsBelow(const FlashImage& image, int32_t end);

// Every cell absent, the walk at its start.
void resetFlashImage(FlashImage& image);

// Every cell absent; the walk keeps its position.
void clearFlashCells(FlashImage& image);

// The cells [first, end) absent.
void dropCells(FlashImage& image, int32_t first, int32_t end);

// Pages and offsets: a page is 3C-3F, an offset 8000-BFFF.
struct PageOffset {
    uint8_t page;    // 0 for a cell in no flash page (0000-3FFF)
    uint16_t offset;
};

inline bool isFlashPage(uint8_t page) { return page >= WindowFlashPage && page <= HighFlashPage; }

// The cell of `offset` in `page`.
int32_t cellOfPageOffset(uint8_t page, uint16_t offset);

// The page and offset of `cell`; page 0 below 4000.
PageOffset pageOffsetOfCell(int32_t cell);

// The cells of `page`, offsets 8000-BFFF in order: [first, end).
struct CellRange {
    int32_t first;
    int32_t end;
};
CellRange pageCells(uint8_t page);

// "3D:8123".
void pageOffsetText(uint8_t page, uint16_t offset, char (&text)[8]);

// Where the board reaches a run of cells: the page the page register must
// hold and the 16-bit address of the run's first cell with that page
// selected. In cell order; the walk programs and a read-back reads region by
// region, no block crossing from one to the next. Cells 0000-3FFF go with
// page 3E, as the walk has always selected it for them.
struct CellRegion {
    int32_t first;
    int32_t end;
    uint8_t page;
    uint16_t address;
};
inline constexpr CellRegion cellRegions[] = {
    {0x00000, 0x08000, LowFlashPage, 0x0000},
    {0x08000, 0x0C000, WindowFlashPage, 0x8000},
    {0x0C000, 0x10000, HighFlashPage, 0xC000},
    {ParameterBlockCells, ImageCellCount, ParameterBlockPage, PageWindowFirst},
};

// The region that holds `cell`.
const CellRegion& regionOfCell(int32_t cell);

// The 16-bit address of `cell` with its region's page selected.
inline uint16_t boardAddressOfCell(int32_t cell)
{
    const CellRegion& region = regionOfCell(cell);
    return static_cast<uint16_t>(region.address + (cell - region.first));
}
