#include "sim/board/image_bytes.h"

#include <cstdio>

namespace {
struct PagePlace {
    uint8_t page;
    uint16_t address; // in the window, or a 16-bit address with page 3C there
};

constexpr uint32_t LinearStart = uint32_t{FirstFlashPage} * FlashPageSize;
constexpr uint32_t LinearEnd = LinearStart + FlashPageCount * FlashPageSize;

// Where the byte at the file's `address` goes; false for an address in no page.
bool placeOf(uint32_t address, PageNaming& naming, PagePlace& place)
{
    if (address < 0x10000) {
        place = {FirstFlashPage, static_cast<uint16_t>(address)};
        return true;
    }
    if (address >= LinearStart && address < LinearEnd) {
        naming = PageNaming::Linear;
        place = {static_cast<uint8_t>(address / FlashPageSize),
                 static_cast<uint16_t>(WindowStart + address % FlashPageSize)};
        return true;
    }
    const auto page = static_cast<uint8_t>(address >> 16);
    const auto offset = static_cast<uint16_t>(address);
    if (address >> 24 != 0 || page < FirstFlashPage || page >= FirstFlashPage + FlashPageCount ||
        offset < WindowStart || offset >= WindowEnd) {
        return false;
    }
    naming = PageNaming::Banked;
    place = {page, offset};
    return true;
}

const char* namingText(PageNaming naming) { return naming == PageNaming::Linear ? "linear" : "banked"; }
} // namespace

bool programImageRun(BoardMemory& memory, const ImageRun& run, PageNaming& fileNaming, char* problem,
                     size_t problemSize)
{
    const int digits = run.digits;
    uint32_t address = run.start;
    for (size_t i = 0; i < run.count; ++i, ++address) {
        PageNaming naming = fileNaming;
        PagePlace place{};
        if (!placeOf(address, naming, place)) {
            std::snprintf(problem, problemSize,
                          "the address %0*X is in no flash page (banked 3C8000-3FBFFF, linear 0F0000-0FFFFF)", digits,
                          static_cast<unsigned>(address));
            return false;
        }
        if (fileNaming != PageNaming::None && naming != fileNaming) {
            std::snprintf(problem, problemSize, "the %s at %0*X is %s, but the %ss before it are %s", run.piece, digits,
                          static_cast<unsigned>(run.start), namingText(naming), run.piece, namingText(fileNaming));
            return false;
        }
        fileNaming = naming;
        writeMemory(memory, PageRegisterAddress, place.page);
        if (programMemory(memory, place.address, run.bytes[i]) != WriteResult::Done) {
            std::snprintf(problem, problemSize, "the byte at %0*X cannot be programmed", digits,
                          static_cast<unsigned>(address));
            return false;
        }
    }
    return true;
}
