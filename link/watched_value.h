#pragma once
// A value the user watches: printed by the command line and shown in the
// window's watch strip after every stop.

#include <cstdint>
#include <string>

constexpr int LargestWatchedValue = 256;

struct WatchedValue {
    std::string name;  // as the user wrote it, without the size
    uint16_t address = 0;
    uint8_t page = 0;  // a flash page reached through the page window; 0 for a plain address
    int size = 2;      // 1 to 256 bytes
};

// "SUM = 00 1E": the name, then the bytes in hexadecimal.
std::string watchedValueLine(const WatchedValue& value, const uint8_t* bytes);
