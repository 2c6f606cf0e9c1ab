#include "platform/win32/win32_icons.h"

#include <vector>

#include "resources/icon_drawing.h"
#include "resources/icons.h"

namespace {
// A 32-bit colour bitmap with alpha; the mask marks the transparent pixels
// for whoever draws without alpha.
HICON makeIcon(const IconImage& image)
{
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = image.width;
    header.bV5Height = -image.height; // top row first
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HBITMAP color = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                           &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (color == nullptr) return nullptr;

    const int maskStride = (image.width + 15) / 16 * 2; // rows of whole words
    std::vector<uint8_t> mask(static_cast<size_t>(maskStride * image.height), 0);
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t argb = iconColor(image.rows[y][x]);
            pixels[y * image.width + x] = argb;
            if ((argb >> 24) == 0) mask[static_cast<size_t>(y * maskStride + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    const HBITMAP maskBitmap = CreateBitmap(image.width, image.height, 1, 1, mask.data());
    ICONINFO info{TRUE, 0, 0, maskBitmap, color};
    const HICON icon = CreateIconIndirect(&info);
    DeleteObject(maskBitmap);
    DeleteObject(color);
    return icon;
}
} // namespace

HICON programIcon(int id)
{
    struct Made {
        int id;
        HICON icon;
    };
    static std::vector<Made> made;
    for (const Made& m : made) {
        if (m.id == id) return m.icon;
    }
    const IconImage* image = findIcon(id);
    if (image == nullptr) return nullptr;
    made.push_back({id, makeIcon(*image)});
    return made.back().icon;
}
