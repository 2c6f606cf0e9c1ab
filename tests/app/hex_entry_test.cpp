#include <gtest/gtest.h>

#include "app/hex_entry.h"

namespace {
TEST(HexEntry, ReadsAsStrtolWithBase16)
{
    const struct {
        const char* text;
        int32_t value;
    } table[] = {
        {"0x1F", 0x1F},       {"1f", 0x1F},          {" 2000", 0x2000},     {"\t+2000", 0x2000},
        {"12G4", 0x12},       {"G", 0},              {"", 0},               {"-1", -1},
        {"0X7fffffff", INT32_MAX}, {"80000000", INT32_MAX}, {"123456789", INT32_MAX},
        {"-80000000", INT32_MIN}, {"-123456789", INT32_MIN}, {"0x", 0}, {"0xG", 0},
        {"-0x10", -16},       {"+-1", 0},            {"00000000000000000000001", 1},
    };
    for (const auto& row : table) EXPECT_EQ(parseHexEntry(row.text), row.value) << row.text;
}

TEST(HexEntry, FormatsAsUpperCaseWithoutLeadingZeros)
{
    char text[9];
    const std::pair<uint32_t, const char*> table[] = {
        {0, "0"}, {0x1F, "1F"}, {0xFFFF, "FFFF"}, {0xFFFFFFFF, "FFFFFFFF"}, {0x12345, "12345"}};
    for (const auto& [value, expected] : table) {
        formatHexEntry(value, text);
        EXPECT_STREQ(text, expected);
    }
}

TEST(HexEntry, WordFieldsKeepBits15To0)
{
    uint8_t field[2];
    const std::pair<int32_t, uint32_t> table[] = {{0x12345, 0x2345}, {-1, 0xFFFF}, {INT32_MAX, 0xFFFF},
                                                  {INT32_MIN, 0x0000}};
    for (const auto& [value, kept] : table) {
        storeWordField(field, value);
        EXPECT_EQ(readWordField(field), kept);
    }
}
} // namespace
