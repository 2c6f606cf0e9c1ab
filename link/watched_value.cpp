#include "link/watched_value.h"

#include "decoder/hex_text.h"

std::string watchedValueLine(const WatchedValue& value, const uint8_t* bytes)
{
    std::string line = value.name + " =";
    for (int i = 0; i < value.size; ++i) {
        line += ' ';
        line += hexByteText(bytes[i]);
    }
    return line;
}
