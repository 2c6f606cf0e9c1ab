#include "resources/icon_drawing.h"

#include "resources/icons.h"
#include "resources/resource_ids.h"

uint32_t iconColor(char key)
{
    for (int i = 0; i < iconPaletteSize; ++i) {
        if (iconPalette[i].key == key) return iconPalette[i].argb;
    }
    return 0;
}

std::vector<uint32_t> drawProgramIcon(int size)
{
    if (size < 16) return {};
    const IconImage* forms[] = {findIcon(IconProgram), findIcon(IconSmall)}; // largest first
    const IconImage* form = nullptr;
    int scale = 1;
    for (const IconImage* f : forms) {
        if (size % f->width == 0) {
            form = f;
            scale = size / f->width;
            break;
        }
    }
    for (const IconImage* f : forms) {
        if (form == nullptr && f->width <= size) form = f;
    }
    const int margin = (size - form->width * scale) / 2;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    for (int y = 0; y < form->height * scale; ++y) {
        for (int x = 0; x < form->width * scale; ++x) {
            pixels[static_cast<std::size_t>((margin + y) * size + margin + x)] = iconColor(form->rows[y / scale][x / scale]);
        }
    }
    return pixels;
}
