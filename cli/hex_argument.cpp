#include "cli/hex_argument.h"

namespace {
bool hasHexPrefix(const char* text) { return text[0] == '0' && (text[1] == 'x' || text[1] == 'X'); }

int digitValue(char c, int base)
{
    int value = 99;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

bool parseDigits(const char* digits, int base, uint32_t maximum, uint32_t& value)
{
    if (*digits == '\0') return false;
    uint64_t result = 0;
    for (const char* p = digits; *p != '\0'; ++p) {
        const int digit = digitValue(*p, base);
        if (digit < 0) return false;
        result = result * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (result > maximum) return false;
    }
    value = static_cast<uint32_t>(result);
    return true;
}
} // namespace

bool parseHexArgument(const char* text, uint32_t maximum, uint32_t& value)
{
    return parseDigits(hasHexPrefix(text) ? text + 2 : text, 16, maximum, value);
}

bool parseCountArgument(const char* text, uint32_t maximum, uint32_t& value)
{
    const bool hex = hasHexPrefix(text);
    return parseDigits(hex ? text + 2 : text, hex ? 16 : 10, maximum, value) && value >= 1;
}
