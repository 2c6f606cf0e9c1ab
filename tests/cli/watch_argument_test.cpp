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

// A value ends at FFFF at the latest, a page's at BFFF, the end of its
// window, as dump's ranges do; what would run past is refused with the most
// that fits.
TEST(WatchArgument, NoValueRunsPastFFFFOrItsPage)
{
    SymbolTable table;
    table.symbols = {{"TOP", 0xFFFE, true, true, 0, 0}};
    const struct {
        const char* text;
        const char* refusal; // null: taken
    } cases[] = {
        {"FFFF:1", nullptr},
        {"FFFE", nullptr},
        {"FF00:256", nullptr},
        {"TOP", nullptr},
        {"3D:BFFF:1", nullptr},
        {"3D:BF00:256", nullptr},
        {"FFFF:2", "--watch \"FFFF:2\": 2 bytes from FFFF run past FFFF; 1 at the most"},
        {"FFFF", "--watch \"FFFF\": 2 bytes from FFFF run past FFFF; 1 at the most"},
        {"FFF8:10", "--watch \"FFF8:10\": 10 bytes from FFF8 run past FFFF; 8 at the most"},
        {"FF01:256", "--watch \"FF01:256\": 256 bytes from FF01 run past FFFF; 255 at the most"},
        {"TOP:4", "--watch \"TOP:4\": 4 bytes from FFFE run past FFFF; 2 at the most"},
        {"TOP+1", "--watch \"TOP+1\": 2 bytes from FFFF run past FFFF; 1 at the most"},
        {"3D:BFFF:2", "--watch \"3D:BFFF:2\": 2 bytes from 3D:BFFF run past BFFF, the end of the page; 1 at the most"},
        {"3D:BFFF", "--watch \"3D:BFFF\": 2 bytes from 3D:BFFF run past BFFF, the end of the page; 1 at the most"},
        {"3C:BF01:0x100", "--watch \"3C:BF01:0x100\": 256 bytes from 3C:BF01 run past BFFF, the end of the page; 255 "
                          "at the most"},
    };
    for (const auto& c : cases) {
        WatchedValue value;
        testing::internal::CaptureStderr();
        const bool taken = parseWatchArgument("until", c.text, &table, value);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(taken, c.refusal == nullptr) << c.text;
        EXPECT_EQ(said, c.refusal != nullptr ? std::string("harnox until: ") + c.refusal + "\n" : "") << c.text;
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
