#include "flash/crc32.h"

#include <array>

namespace {
constexpr uint32_t ReflectedPolynomial = 0xEDB88320;

constexpr std::array<uint32_t, 256> makeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t value = n;
        for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ ((value & 1) != 0 ? ReflectedPolynomial : 0);
        table[n] = value;
    }
    return table;
}

constexpr std::array<uint32_t, 256> table = makeTable();
} // namespace

void Crc32::add(uint8_t byte) { state = (state >> 8) ^ table[(state ^ byte) & 0xFF]; }

void Crc32::add(const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) add(bytes[i]);
}

uint32_t crc32Of(const uint8_t* bytes, size_t count)
{
    Crc32 crc;
    crc.add(bytes, count);
    return crc.value();
}
