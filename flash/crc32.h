#pragma once
// The CRC-32 that crc32 tools and zlib compute (polynomial 04C11DB7,
// reflected, started at and ended by inverting every bit), here as the
// board's checksum routine computes it, so that the two can be compared.

#include <cstddef>
#include <cstdint>

struct Crc32 {
    uint32_t state = 0xFFFFFFFF;

    void add(uint8_t byte);
    void add(const uint8_t* bytes, size_t count);
    uint32_t value() const { return ~state; }
};

uint32_t crc32Of(const uint8_t* bytes, size_t count);
