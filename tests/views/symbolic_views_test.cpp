// The register view and the code listing with the small program's symbols,
// read from its ELF file as the real tools made it.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <tuple>

#include "link/target.h"
#include "symbols/elf_image.h"
#include "symbols/symbol_table.h"
#include "tests/support/cpu12_program.h"
#include "tests/support/scripted_platform.h"
#include "views/code_listing.h"
#include "views/register_view.h"

namespace {

class SymbolicViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program_.built()) << program_.log();
        ElfError error;
        ASSERT_TRUE(loadSymbolTable(program_.elf().string().c_str(), symbols_, error));
        std::vector<LoadedSection> sections;
        ASSERT_TRUE(readElfImage(program_.elf().string().c_str(), sections, error));
        // The listing as "List Code" read it at 0x4000.
        std::memcpy(ts_.listingBytes, sections[0].bytes.data(), sections[0].bytes.size());
        ts_.listingAddress[0] = 0x40;
        ts_.listingAddress[1] = 0x00;
        ts_.listingCount = 100;
    }

    std::vector<PaintedText> paintListing(const SymbolTable* symbols)
    {
        paintCodeListing(target_, platform_.beginPaint(), symbols);
        return platform_.paintings.back();
    }

    std::vector<PaintedText> paintRegistersAt(uint16_t pc, const SymbolTable* symbols)
    {
        ts_.registers.bytes[PcOffset] = static_cast<uint8_t>(pc >> 8);
        ts_.registers.bytes[PcOffset + 1] = static_cast<uint8_t>(pc);
        ts_.registersValid = 1;
        std::strcpy(target_.pcDecoder.instructionText, "INC 20 00 [ 72 20 00 ]");
        target_.pcInstructionAddress = pc;
        paintRegisterView(target_, platform_.beginPaint(), symbols);
        return platform_.paintings.back();
    }

    Cpu12Program program_;
    SymbolTable symbols_;
    ScriptedPlatform platform_;
    Target target_;
    TargetState& ts_ = target_.targetState;
};

TEST_F(SymbolicViews, TheListingGetsLabelLinesAndNamesAfterTheDecodersText)
{
    const std::vector<PaintedText> named = paintListing(&symbols_);
    const char* const expected[] = {
        "main:",
        "LDS #3F 80      4000",
        "CLR 20 00 <COUNTER>      4003",
        "loop:",
        "JSR 40 10 <square>      4006",
        "INC 20 00 <COUNTER>      4009",
        "BNE F8 <loop>      400C",
        "BRA F0 <main>      400E",
        "square:",
        "LDAA 20 00 <COUNTER>      4010",
        "TAB       4013",
        "MUL       4015",
        "RTS       4016",
        "table:",
        "LDX #4017      4017", // an immediate value is a number, not an address
        "RTS       401A",
    };
    ASSERT_EQ(named.size(), 32u); // the window's rows, labels among them
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(named[i].text, expected[i]) << i;
        EXPECT_EQ(named[i].x, 500);
        EXPECT_EQ(named[i].y, 20 + 16 * static_cast<int>(i));
    }

    // Less the label lines and the names, it is the listing without symbols.
    const std::vector<PaintedText> plain = paintListing(nullptr);
    std::vector<std::string> stripped;
    for (const PaintedText& text : named) {
        if (text.text.back() != ':') stripped.push_back(std::regex_replace(text.text, std::regex(" <[^>]*>"), ""));
    }
    ASSERT_LE(stripped.size(), plain.size());
    for (size_t i = 0; i < stripped.size(); ++i) EXPECT_EQ(stripped[i], plain[i].text) << i;
}

TEST_F(SymbolicViews, TheInstructionLineIsFollowedByPcsPlaceAndSourceLine)
{
    std::vector<PaintedText> texts = paintRegistersAt(0x4009, &symbols_);
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[6].text, "INC 20 00 [ 72 20 00 ]");
    EXPECT_EQ(texts[6].y, 190);
    // On white, 20 pixels below the instruction line.
    const PaintedText& place = texts[7];
    EXPECT_EQ(std::tie(place.text, place.x, place.y),
              std::make_tuple(std::string("loop+3  small.s:10  inc     COUNTER"), 200, 210));
    EXPECT_EQ(place.background, White);

    // A place without a line-table row, and neither.
    std::filesystem::remove(program_.folder() / "table.inc");
    ElfError error;
    ASSERT_TRUE(loadSymbolTable(program_.elf().string().c_str(), symbols_, error));
    EXPECT_EQ(paintRegistersAt(0x4017, &symbols_)[7].text, "table  table.inc:3");
    EXPECT_EQ(paintRegistersAt(0x3000, &symbols_).size(), 7u);

    // Without symbols the view is as it always was.
    texts = paintRegistersAt(0x4009, nullptr);
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[6].text, "INC 20 00 [ 72 20 00 ]");
}
} // namespace
