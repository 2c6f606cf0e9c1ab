#include "packaging/theme_icons.h"

#include "resources/icon_drawing.h"

QImage themeIcon(int size)
{
    const std::vector<uint32_t> pixels = drawProgramIcon(size);
    if (pixels.empty()) return {};
    QImage icon(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) icon.setPixel(x, y, pixels[static_cast<std::size_t>(y * size + x)]);
    }
    return icon;
}
