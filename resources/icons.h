#pragma once
// The program's icons, drawn as character rows: '.' is transparent and every
// other character names a colour of `iconPalette`.

#include <cstdint>

struct IconColor {
    char key;
    uint32_t argb;
};

struct IconImage {
    int width;
    int height;
    const char* const* rows;
};

extern const IconColor iconPalette[];
extern const int iconPaletteSize;

// Icon `id` (107 the program icon, 108 its small form), or nullptr.
const IconImage* findIcon(int id);
