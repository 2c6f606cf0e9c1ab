#include "cli/work_area_argument.h"

#include <cstdio>

#include "cli/hex_argument.h"

namespace {
void describe(const WorkArea& area, char (&text)[16])
{
    std::snprintf(text, sizeof text, "%04X-%04X", area.start, area.start + area.size - 1u);
}
} // namespace

bool parseWorkAreaArgument(const char* command, const std::string& text, WorkArea& area)
{
    const size_t colon = text.find(':');
    const std::string start = text.substr(0, colon);
    uint32_t address = 0;
    uint32_t size = DefaultWorkAreaSize;
    if (parseHexArgument(start.c_str(), 0xFFFF, address) &&
        (colon == std::string::npos || parseCountArgument(text.c_str() + colon + 1, 0xFFFF, size))) {
        area = {static_cast<uint16_t>(address), static_cast<uint16_t>(size)};
        return true;
    }
    std::fprintf(stderr,
                 "harnox %s: --work-area \"%s\" is not ADDR[:SIZE] with ADDR a hexadecimal address and SIZE a "
                 "number of bytes from 1 to 65535\n",
                 command, text.c_str());
    return false;
}

bool settleWorkArea(const char* command, JobOptions& options, const FlashImage& image)
{
    char reason[128];
    if (!hasWorkArea(options.workArea) ||
        workAreaRefusal(options.workArea, &image, reason, sizeof reason) == nullptr) {
        return true;
    }
    char named[16];
    describe(options.workArea, named);
    std::fprintf(stderr, "harnox %s: the work area %s cannot be used: %s%s\n", command, named, reason,
                 options.workAreaByDefault ? "; reading every byte back instead" : "");
    options.workArea = {};
    return options.workAreaByDefault;
}
