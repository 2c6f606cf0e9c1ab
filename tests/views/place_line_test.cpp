// The place line under the registers stops short of the code listing's
// column, however long the source line it shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "link/target.h"
#include "symbols/symbol_table.h"
#include "tests/support/cpu12_program.h"
#include "tests/support/scripted_platform.h"
#include "views/code_listing.h"
#include "views/register_view.h"
#include "views/symbolic_names.h"

namespace {
const char* const LongLineSource = R"(        .globl  main
        .sect   .text
main:
        ldaa    #1      ; a comment long enough to run from the register view far into the code listing
        bra     main
)";

TEST(PlaceLine, ALongSourceLineIsCutBeforeTheListingsColumn)
{
    const Cpu12Program program(std::vector<std::pair<std::string, std::string>>{{"long.s", LongLineSource}});
    ASSERT_TRUE(program.built()) << program.log();
    SymbolTable symbols;
    ElfError error;
    ASSERT_TRUE(loadSymbolTable(program.elf().string().c_str(), symbols, error));
    const std::string whole = placeLine(symbols, 0x4000);
    ASSERT_NE(whole.find("far into the code listing"), std::string::npos) << whole;

    ScriptedPlatform platform;
    Target target;
    target.targetState.registers.bytes[PcOffset] = 0x40;
    target.targetState.registersValid = 1;
    std::strcpy(target.pcDecoder.instructionText, "LDAA #01 [ 86 01 ]");
    paintRegisterView(target, platform.beginPaint(), &symbols);
    const PaintedText& place = platform.paintings.back().back();
    EXPECT_EQ(place.y, 210);
    EXPECT_EQ(whole.compare(0, place.text.size(), place.text), 0) << place.text;
    // Its last cell ends a cell or more before the listing's first.
    const int end = place.x + static_cast<int>(place.text.size()) * ScriptedPlatform::CharacterWidth;
    EXPECT_LE(end, ListingLeft - ScriptedPlatform::CharacterWidth);
    EXPECT_GT(end, ListingLeft - 2 * ScriptedPlatform::CharacterWidth) << "cut no shorter than it must be";
}
} // namespace
