// The host's CRC-32, which the board's results are compared with: the check
// value of the common CRC-32, and the same value whether the bytes come one
// at a time or in one run.
#include <gtest/gtest.h>

#include <cstring>

#include "flash/crc32.h"

TEST(Crc32, GivesTheCheckValuesOfTheCommonCrc32)
{
    const struct {
        const char* text;
        uint32_t crc;
    } cases[] = {
        {"", 0x00000000},
        {"123456789", 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(crc32Of(reinterpret_cast<const uint8_t*>(entry.text), std::strlen(entry.text)), entry.crc)
            << entry.text;
        Crc32 crc;
        for (const char* c = entry.text; *c != '\0'; ++c) crc.add(static_cast<uint8_t>(*c));
        EXPECT_EQ(crc.value(), entry.crc) << entry.text;
    }
}
