#include "flash/work_area.h"

#include <cstdio>

#include "flash/flash_image.h"

namespace {
bool overlaps(uint32_t first, uint32_t end, uint32_t otherFirst, uint32_t otherEnd)
{
    return first < otherEnd && otherFirst < end;
}
} // namespace

const char* workAreaRefusal(const WorkArea& area, const FlashImage* image, char* text, int size)
{
    const uint32_t first = area.start;
    const uint32_t end = first + area.size;
    const auto say = [&](const char* format, auto... values) {
        std::snprintf(text, static_cast<size_t>(size), format, values...);
        return text;
    };
    if (area.size < SmallestWorkArea) {
        return say("it is smaller than the checksum routine and one range, %d bytes", SmallestWorkArea);
    }
    if (overlaps(first, end, MonitorCodeFirst, FlashCellCount)) return say("it overlaps the monitor's F800-FFFF");
    if (overlaps(first, end, 0, RegisterBlockEnd)) return say("it overlaps the register block 0000-03FF");
    if (first < BoardRamStart || end > BoardRamEnd) {
        return say("it is not all RAM; the board's RAM is %04X-%04X", BoardRamStart,
                   static_cast<unsigned>(BoardRamEnd - 1));
    }
    if (image != nullptr) {
        const int32_t held = nextPresentCell(*image, static_cast<int32_t>(first), static_cast<int32_t>(end));
        if (held < static_cast<int32_t>(end)) {
            return say("it holds bytes of the image, the first at %04X", static_cast<unsigned>(held));
        }
    }
    return nullptr;
}
