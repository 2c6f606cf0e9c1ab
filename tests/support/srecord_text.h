#pragma once
// One Motorola S-record as a line of text, with its count and checksum, for
// the refusals no tool writes.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// `type` '1', '2' or '3' with an address of 2, 3 or 4 bytes; ends in CR LF.
inline std::string srecordLine(char type, uint32_t address, const std::vector<uint8_t>& data)
{
    const int addressBytes = type - '0' + 1;
    std::vector<uint8_t> bytes{static_cast<uint8_t>(addressBytes + data.size() + 1)};
    for (int k = addressBytes - 1; k >= 0; --k) bytes.push_back(static_cast<uint8_t>(address >> (8 * k)));
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    std::string text = std::string("S") + type;
    char pair[3];
    for (const uint8_t b : bytes) {
        sum += b;
        std::snprintf(pair, sizeof pair, "%02X", b);
        text += pair;
    }
    std::snprintf(pair, sizeof pair, "%02X", ~sum & 0xFF);
    return text + pair + "\r\n";
}
