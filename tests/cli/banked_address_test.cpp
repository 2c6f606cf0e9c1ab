#include <gtest/gtest.h>

#include <cstring>

#include "cli/banked_address.h"

namespace {
struct Case {
    const char* text;
    bool accepted;
    uint8_t page;
    uint16_t address;
};

TEST(BankedAddress, PlainAndPagedAddressesAndTheirLimits)
{
    const Case cases[] = {
        {"C000", true, 0, 0xC000},       {"0x10", true, 0, 0x0010},      {"3D:8000", true, 0x3D, 0x8000},
        {"3c:bfff", true, 0x3C, 0xBFFF}, {"0x3F:0x9000", true, 0x3F, 0x9000},
        {"3B:8000", false, 0, 0},        {"40:8000", false, 0, 0},       {"3D:7FFF", false, 0, 0},
        {"3D:C000", false, 0, 0},        {"3D:", false, 0, 0},           {":8000", false, 0, 0},
        {"3D:8000:1", false, 0, 0},      {"10000", false, 0, 0},         {"3D8000", false, 0, 0},
    };
    for (const Case& c : cases) {
        BankedAddress parsed;
        EXPECT_EQ(parseBankedAddress(c.text, parsed), c.accepted) << c.text;
        if (!c.accepted) continue;
        EXPECT_EQ(parsed.page, c.page) << c.text;
        EXPECT_EQ(parsed.address, c.address) << c.text;
        char text[8];
        formatBankedAddress(parsed, text);
        BankedAddress again;
        ASSERT_TRUE(parseBankedAddress(text, again)) << text;
        EXPECT_EQ(again.page, parsed.page);
        EXPECT_EQ(again.address, parsed.address);
    }
}

TEST(BankedAddress, FormattedInUpperCaseWithThePageFirst)
{
    char text[8];
    formatBankedAddress({0x8123, 0x3D}, text);
    EXPECT_STREQ(text, "3D:8123");
    formatBankedAddress({0x00AB, 0}, text);
    EXPECT_STREQ(text, "00AB");
}
} // namespace
