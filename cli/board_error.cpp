#include "cli/board_error.h"

#include <cstdio>

namespace {
struct ErrorMeaning {
    uint8_t code;
    const char* meaning;
};

// The codes whose cause the user can mend; the others stand as numbers.
constexpr ErrorMeaning meanings[] = {
    {0xE2, "the target is running: halt it first"},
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
