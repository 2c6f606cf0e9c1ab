// --watch NAME[:SIZE]: symbols first, then addresses and PP:AAAA, the size
// after the last colon; anything else refused with a usage message.
#include <gtest/gtest.h>

#include "cli/watch_argument.h"
#include "symbols/symbol_table.h"

namespace {
TEST(WatchArgument, NamesAddressesPagesAndSizes)
{
    SymbolTable table;
    table.symbols = {{"SUM", 0x2002, true, true, 0, 0}, {"add", 0x40BB, true, false, 0x4000, 0x4100}};
    const struct {
        const char* text;
        bool symbols;
        const char* name;
        uint16_t address;
        uint8_t page;
        int size;
    } cases[] = {
        {"SUM", true, "SUM", 0x2002, 0, 2},         {"SUM:1", true, "SUM", 0x2002, 0, 1},
        {"SUM+2:256", true, "SUM+2", 0x2004, 0, 256}, {"add", true, "add", 0x40BB, 0, 2},
        {"0xADD", true, "0xADD", 0x0ADD, 0, 2},     {"2002", false, "2002", 0x2002, 0, 2},
        {"3D:8123", false, "3D:8123", 0x8123, 0x3D, 2}, {"3D:8123:4", false, "3D:8123", 0x8123, 0x3D, 4},
        {"2002:0x10", false, "2002", 0x2002, 0, 16},
    };
    for (const auto& c : cases) {
        WatchedValue value;
        ASSERT_TRUE(parseWatchArgument("regs", c.text, c.symbols ? &table : nullptr, value)) << c.text;
        EXPECT_EQ(value.name, c.name) << c.text;
        EXPECT_EQ(value.address, c.address) << c.text;
        EXPECT_EQ(value.page, c.page) << c.text;
        EXPECT_EQ(value.size, c.size) << c.text;
    }
    for (const char* refused : {"SUM", "2002:257", "2002:0", "3B:8000", "SUM:2:2", ""}) {
        WatchedValue value;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parseWatchArgument("regs", refused, nullptr, value)) << refused;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("harnox regs: --watch"), std::string::npos);
    }
}

TEST(WatchArgument, OnlyTheCommandsThatStopTakeIt)
{
    std::vector<WatchedValue> values;
    for (const char* command : {"", "regs", "step", "next", "until", "halt", "reset"}) {
        values.clear();
        EXPECT_TRUE(parseWatchArguments(command, {"2000", "2002:1"}, nullptr, values)) << command;
        EXPECT_EQ(values.size(), 2u);
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parseWatchArguments("dump", {"2000"}, nullptr, values));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("harnox dump: --watch is for regs"), std::string::npos);
}
} // namespace
