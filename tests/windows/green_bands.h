#pragma once
// The runs of rows of a picture that hold pure green (0, 255, 0), with the
// columns they span: how the window tests find the cells painted on green,
// on Xvfb's screen from Linux and in a window's own pixels on Windows.

#include <algorithm>
#include <vector>

// A rectangle of pixels.
struct PixelRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The runs within `area`, from the top; `isGreen(x, y)` tells a pixel.
template <typename IsGreen>
std::vector<PixelRect> greenBandsIn(const PixelRect& area, const IsGreen& isGreen)
{
    std::vector<PixelRect> bands;
    bool inBand = false;
    for (int y = area.top; y < area.top + area.height; ++y) {
        int first = -1, last = -1;
        for (int x = area.left; x < area.left + area.width; ++x) {
            if (!isGreen(x, y)) continue;
            if (first < 0) first = x;
            last = x;
        }
        const bool green = first >= 0;
        if (green && !inBand) bands.push_back({first, y, last + 1 - first, 0});
        if (green) {
            PixelRect& band = bands.back();
            const int right = std::max(band.left + band.width, last + 1);
            band.left = std::min(band.left, first);
            band.width = right - band.left;
            ++band.height;
        }
        inBand = green;
    }
    return bands;
}
