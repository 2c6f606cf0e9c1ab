#include "flash/flash_image.h"

#include <cstring>

void storeCell(FlashImage& image, int32_t address, uint8_t value)
{
    uint16_t& cell = image.cells[address];
    if (!isPresent(cell)) ++image.presentInChunk[address / CellChunkSize];
    cell = PresentCell | value;
}

int32_t nextPresentCell(const FlashImage& image, int32_t cell)
{
    for (; cell < FlashCellCount; ++cell) {
        if (image.presentInChunk[cell / CellChunkSize] == 0) cell |= CellChunkSize - 1; // on to the next chunk
        else if (isPresent(image.cells[cell])) return cell;
    }
    return FlashCellCount;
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
}

void resetFlashImage(FlashImage& image)
{
    clearFlashCells(image);
    image.programmingCursor = 0;
    image.programmingPage = 0;
}
