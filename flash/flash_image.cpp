#include "flash/flash_image.h"

#include <cstring>

void clearFlashCells(FlashImage& image) { std::memset(image.cells, 0, sizeof image.cells); }

void resetFlashImage(FlashImage& image)
{
    clearFlashCells(image);
    image.programmingCursor = 0;
    image.programmingPage = 0;
}
