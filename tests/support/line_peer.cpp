#include "tests/support/line_peer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

Bytes LinePeer::receive(size_t count, int timeoutMs)
{
    Bytes bytes;
    while (bytes.size() < count) {
        uint8_t buffer[512];
        const int n = readSome(buffer, std::min(sizeof buffer, count - bytes.size()), timeoutMs);
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

Bytes LinePeer::receiveAll(int quietMs, int firstMs)
{
    Bytes bytes;
    for (;;) {
        uint8_t buffer[512];
        const int n = readSome(buffer, sizeof buffer, bytes.empty() ? std::max(quietMs, firstMs) : quietMs);
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

Bytes hexBytes(const char* text)
{
    Bytes bytes;
    const char* p = text;
    while (*p != '\0') {
        if (*p == ' ') {
            ++p;
            continue;
        }
        char digits[3] = {p[0], p[1], '\0'};
        bytes.push_back(static_cast<uint8_t>(std::strtoul(digits, nullptr, 16)));
        p += 2;
    }
    return bytes;
}

std::string hexString(const Bytes& bytes)
{
    std::string text;
    for (uint8_t byte : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, text.empty() ? "%02X" : " %02X", byte);
        text += digits;
    }
    return text;
}
