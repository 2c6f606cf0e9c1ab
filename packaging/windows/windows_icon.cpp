#include "packaging/windows/windows_icon.h"

#include <cstdint>

#include "resources/icon_drawing.h"

namespace {
void putU8(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
}

void putU16(std::string& out, uint32_t value)
{
    putU8(out, value);
    putU8(out, value >> 8);
}

void putU32(std::string& out, uint32_t value)
{
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

// One image of the file: a BITMAPINFOHEADER whose height counts the colour
// rows and the mask's, the colour rows bottom first (BGRA), then the mask,
// one bit a pixel (set where transparent), each row padded to 32 bits.
std::string iconImage(int size)
{
    const std::vector<uint32_t> pixels = drawProgramIcon(size);
    const auto side = static_cast<uint32_t>(size);
    const uint32_t maskStride = (side + 31) / 32 * 4;
    std::string image;
    putU32(image, 40);
    putU32(image, side);
    putU32(image, side * 2);
    putU16(image, 1);  // planes
    putU16(image, 32); // bits a pixel
    putU32(image, 0);  // BI_RGB
    putU32(image, side * side * 4 + maskStride * side);
    for (int i = 0; i < 4; ++i) putU32(image, 0); // resolution and palette
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) putU32(image, pixels[static_cast<std::size_t>(y * size + x)]);
    }
    for (int y = size - 1; y >= 0; --y) {
        std::string row(maskStride, '\0');
        for (int x = 0; x < size; ++x) {
            if ((pixels[static_cast<std::size_t>(y * size + x)] >> 24) == 0) row[x / 8] |= static_cast<char>(0x80 >> (x % 8));
        }
        image += row;
    }
    return image;
}
} // namespace

std::string windowsIconFile(const std::vector<int>& sizes)
{
    std::vector<std::string> images;
    for (int size : sizes) images.push_back(iconImage(size));
    std::string file;
    putU16(file, 0); // reserved
    putU16(file, 1); // an icon, not a cursor
    putU16(file, static_cast<uint32_t>(sizes.size()));
    auto offset = static_cast<uint32_t>(6 + 16 * sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        putU8(file, sizes[i] & 0xFF); // 256 is written as 0
        putU8(file, sizes[i] & 0xFF);
        putU8(file, 0); // no palette
        putU8(file, 0);
        putU16(file, 1);
        putU16(file, 32);
        putU32(file, static_cast<uint32_t>(images[i].size()));
        putU32(file, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::string& image : images) file += image;
    return file;
}
