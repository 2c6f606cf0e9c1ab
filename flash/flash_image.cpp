#include "flash/flash_image.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {
// The first cell of each page, 3C to 3F.
constexpr int32_t firstCellOfPage[] = {0x8000, ParameterBlockCells, 0x4000, 0xC000};

// Notes that `name` gave `cell` its byte; true when its other name did too.
bool noteName(FlashImage& image, int32_t cell, CellName name)
{
    if (cell >= FlashCellCount) return false; // page 3D has one name only
    const uint64_t mask = uint64_t{1} << (cell % 64);
    uint64_t* mine = name == CellName::Address ? image.givenByAddress : image.givenByPage;
    const uint64_t* other = name == CellName::Address ? image.givenByPage : image.givenByAddress;
    mine[cell / 64] |= mask;
    return (other[cell / 64] & mask) != 0;
}
} // namespace

CellStore storeCell(FlashImage& image, int32_t cell, uint8_t value, CellName name)
{
    uint16_t& stored = image.cells[cell];
    const bool present = isPresent(stored);
    const bool byOtherName = noteName(image, cell, name);
    if (present && cellValue(stored) != value) {
        return byOtherName ? CellStore::OtherValueOtherName : CellStore::OtherValue;
    }
    if (!present) ++image.presentInChunk[cell / CellChunkSize];
    stored = PresentCell | value;
    return CellStore::Stored;
}

int32_t nextPresentCell(const FlashImage& image, int32_t cell, int32_t end)
{
    for (; cell < end; ++cell) {
        if (image.presentInChunk[cell / CellChunkSize] == 0) cell |= CellChunkSize - 1; // on to the next chunk
        else if (isPresent(image.cells[cell])) return cell;
    }
    return end;
}

long presentCellsBelow(const FlashImage& image, int32_t end)
{
    const int32_t wholeChunks = end / CellChunkSize;
    long count = 0;
    for (int32_t chunk = 0; chunk < wholeChunks; ++chunk) count += image.presentInChunk[chunk];
    for (int32_t cell = wholeChunks * CellChunkSize; cell < end; ++cell) count += isPresent(image.cells[cell]) ? 1 : 0;
    return count;
}

void clearFlashCells(FlashImage& image)
{
    std::memset(image.cells, 0, sizeof image.cells);
    std::memset(image.presentInChunk, 0, sizeof image.presentInChunk);
    std::memset(image.givenByAddress, 0, sizeof image.givenByAddress);
    std::memset(image.givenByPage, 0, sizeof image.givenByPage);
}

void dropCells(FlashImage& image, int32_t first, int32_t end)
{
    for (int32_t cell = nextPresentCell(image, first, end); cell < end; cell = nextPresentCell(image, cell + 1, end)) {
        image.cells[cell] = 0;
        --image.presentInChunk[cell / CellChunkSize];
    }
}

void resetFlashImage(FlashImage& image)
{
    clearFlashCells(image);
    image.programmingCursor = 0;
    image.programmingPage = 0;
}

int32_t cellOfPageOffset(uint8_t page, uint16_t offset)
{
    return firstCellOfPage[page - WindowFlashPage] + (offset - PageWindowFirst);
}

PageOffset pageOffsetOfCell(int32_t cell)
{
    for (uint8_t page = WindowFlashPage; page <= HighFlashPage; ++page) {
        const CellRange range = pageCells(page);
        if (cell >= range.first && cell < range.end) {
            return {page, static_cast<uint16_t>(PageWindowFirst + (cell - range.first))};
        }
    }
    return {0, static_cast<uint16_t>(cell)};
}

CellRange pageCells(uint8_t page)
{
    const int32_t first = firstCellOfPage[page - WindowFlashPage];
    return {first, first + FlashPageBytes};
}

void pageOffsetText(uint8_t page, uint16_t offset, char (&text)[8])
{
    std::snprintf(text, sizeof text, "%02X:%04X", page, offset);
}

const CellRegion& regionOfCell(int32_t cell)
{
    for (const CellRegion& region : cellRegions) {
        if (cell < region.end) return region;
    }
    return cellRegions[std::size(cellRegions) - 1];
}
