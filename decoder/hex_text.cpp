#include "decoder/hex_text.h"

namespace {
char hexDigit(unsigned nibble)
{
    return static_cast<char>(0x30 + nibble + (nibble > 9 ? 7 : 0));
}
} // namespace

const char* hexByteText(uint8_t value)
{
    static char text[3];
    text[0] = hexDigit(value >> 4);
    text[1] = hexDigit(value & 0x0F);
    text[2] = '\0';
    return text;
}

const char* hexWordText(const uint8_t* pair)
{
    static char text[5];
    text[0] = hexDigit(pair[0] >> 4);
    text[1] = hexDigit(pair[0] & 0x0F);
    text[2] = hexDigit(pair[1] >> 4);
    text[3] = hexDigit(pair[1] & 0x0F);
    text[4] = '\0';
    return text;
}
