#include "app/hex_entry.h"

#include <cstdio>

namespace {
int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
} // namespace

int32_t parseHexEntry(const char* text)
{
    const char* p = text;
    while (isSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // "0x" counts as a prefix only when a digit follows it.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hexDigitValue(p[2]) >= 0) p += 2;

    constexpr int64_t limit = int64_t{1} << 31; // one past the largest positive value
    int64_t magnitude = 0;
    for (; hexDigitValue(*p) >= 0; ++p) {
        magnitude = magnitude * 16 + hexDigitValue(*p);
        if (magnitude > limit) magnitude = limit;
    }
    if (negative) return magnitude >= limit ? INT32_MIN : static_cast<int32_t>(-magnitude);
    return magnitude >= limit ? INT32_MAX : static_cast<int32_t>(magnitude);
}

bool isWholeHexEntry(const char* text)
{
    const char* p = text;
    while (isSpace(*p)) ++p;
    if (*p == '+' || *p == '-') ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hexDigitValue(p[2]) >= 0) p += 2;
    const char* digits = p;
    while (hexDigitValue(*p) >= 0) ++p;
    if (p == digits) return false;
    while (isSpace(*p)) ++p;
    return *p == '\0';
}

bool isBlankEntry(const char* text)
{
    while (isSpace(*text)) ++text;
    return *text == '\0';
}

void formatHexEntry(uint32_t value, char* buffer) { std::snprintf(buffer, 9, "%X", value); }

uint32_t readWordField(const uint8_t* field) { return static_cast<uint32_t>(field[0] << 8 | field[1]); }

void storeWordField(uint8_t* field, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    field[0] = static_cast<uint8_t>(bits >> 8);
    field[1] = static_cast<uint8_t>(bits);
}
