#include "cli/board_error.h"

#include <cstdio>

namespace {
struct ErrorMeaning {
    uint8_t code;
    const char* meaning;
};

// The codes the monitor gives a cause for; the others stand as numbers.
constexpr ErrorMeaning meanings[] = {
    {0xE1, "the monitor does not know the command"},
    {0xE2, "the target is running: halt it first"},
    {0xE3, "a byte did not program: is the page erased? (drop --no-erase)"},
    {0xE4, "the monitor refuses this write: flash is written by `program` or a block write into PP:AAAA"},
};
} // namespace

std::string boardErrorText(uint8_t code)
{
    char text[80];
    std::snprintf(text, sizeof text, "error %02X", code);
    for (const ErrorMeaning& entry : meanings) {
        if (entry.code == code) return std::string(text) + " (" + entry.meaning + ")";
    }
    return text;
}
