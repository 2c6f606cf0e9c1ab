// What the window shows: each text with its position and background colour.
#include <gtest/gtest.h>

#include <cstring>

#include "link/target.h"
#include "tests/support/scripted_platform.h"
#include "views/code_listing.h"
#include "views/memory_dump.h"
#include "views/register_view.h"

namespace {

class Views : public ::testing::Test {
protected:
    std::vector<PaintedText> paint(void (*view)(const Target&, PaintContext&))
    {
        view(target_, platform.beginPaint());
        return platform.paintings.back();
    }

    void setRegisters(const RegisterBlock& now, const RegisterBlock& before)
    {
        ts_.registers = now;
        ts_.previousRegisters = before;
        ts_.registersValid = 1;
    }

    ScriptedPlatform platform;
    Target target_;
    TargetState& ts_ = target_.targetState;
};

TEST_F(Views, NothingBeforeTheFirstRegisterBlock)
{
    EXPECT_TRUE(paint(paintRegisterView).empty());
    EXPECT_TRUE(paint(paintCodeListing).empty());
    EXPECT_TRUE(paint(paintMemoryDump).empty());
}

TEST_F(Views, RegistersFromZerosAreGreenWhereNonzero)
{
    setRegisters({{0x3F, 0x80, 0x40, 0x93, 0x00, 0x00, 0x00, 0x01, 0x12, 0x00, 0xD0}}, {});
    ts_.currentPage = 0x3C;
    std::strcpy(target_.pcDecoder.instructionText, "LDAA #12 [ 86 12 ]");
    target_.pcInstructionAddress = 0x4093;
    const auto texts = paint(paintRegisterView);
    const struct {
        const char* text;
        int y;
        Rgb background;
    } expected[] = {
        {"SP  = 0x3F80", 50, Green},
        {"PC  = 0x[3C]4093", 70, Green},
        {"IY  = 0x0000", 90, White},
        {"IX  = 0x0001", 110, Green},
        {" D  = 0x1200", 130, Green},
        {"CCR = 0xD0   ^ ^ h ^ n z v c", 150, Green},
        {"LDAA #12 [ 86 12 ]", 190, White},
    };
    ASSERT_EQ(texts.size(), std::size(expected));
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_EQ(texts[i].x, 200);
        EXPECT_EQ(texts[i].y, expected[i].y);
        EXPECT_EQ(texts[i].background, expected[i].background) << texts[i].text;
    }
}

TEST_F(Views, FlagMarkersAndThePageOutsideThePcColour)
{
    RegisterBlock a{{0x3F, 0x80, 0x40, 0x93, 0, 0, 0, 0, 0, 0, 0xD0}};
    RegisterBlock b = a;
    b.bytes[CcrOffset] = 0x90;
    setRegisters(a, b);
    ts_.currentPage = 0x3E; // a new page, the same PC
    auto texts = paint(paintRegisterView);
    EXPECT_EQ(texts[5].text, "CCR = 0xD0   S ^ h I n z v c");
    EXPECT_EQ(texts[5].background, Green);
    EXPECT_EQ(texts[1].text, "PC  = 0x[3E]4093");
    EXPECT_EQ(texts[1].background, White);

    setRegisters(b, a);
    texts = paint(paintRegisterView);
    EXPECT_EQ(texts[5].text, "CCR = 0x90   S ! h I n z v c");

    setRegisters(a, a);
    texts = paint(paintRegisterView);
    EXPECT_EQ(texts[5].text, "CCR = 0xD0   S X h I n z v c");
    EXPECT_EQ(texts[5].background, White);

    // A change of the high byte alone counts.
    b = a;
    b.bytes[SpOffset] = 0x00;
    setRegisters(a, b);
    EXPECT_EQ(paint(paintRegisterView)[0].background, Green);
}

// The instruction line holds the instruction at PC that the last stop
// sequence read; where PC moved without one (SET PC, Read Registers), or
// none was read yet, it says so.
TEST_F(Views, TheInstructionLineSaysWhenTheInstructionAtPcIsNotRead)
{
    const RegisterBlock at4093{{0x3F, 0x80, 0x40, 0x93, 0, 0, 0, 0, 0, 0, 0xD0}};
    setRegisters(at4093, at4093);
    std::strcpy(target_.pcDecoder.instructionText, "LDAA #12 [ 86 12 ]");
    for (const auto& [readAt, line] : {std::pair{0x4093, "LDAA #12 [ 86 12 ]"},
                                       {0x4000, "- at 4093: not read; step or List Code"},
                                       {-1, "- at 4093: not read; step or List Code"}}) {
        target_.pcInstructionAddress = readAt;
        const auto texts = paint(paintRegisterView);
        ASSERT_EQ(texts.size(), 7u);
        EXPECT_EQ(texts[6].text, line);
        EXPECT_EQ(texts[6].y, 190);
        EXPECT_EQ(texts[6].background, White);
    }
}

TEST_F(Views, ListingOfOneHundredNops)
{
    std::memset(ts_.listingBytes, 0xA7, DataBlockSize);
    ts_.listingCount = 100;
    ts_.listingAddress[0] = 0x40;
    ts_.listingAddress[1] = 0x00;
    std::strcpy(target_.pcDecoder.instructionText, "kept");
    const auto texts = paint(paintCodeListing);
    ASSERT_EQ(texts.size(), 32u);
    EXPECT_EQ(texts[0].text, "NOP       4000");
    EXPECT_EQ(texts[0].y, 20);
    EXPECT_EQ(texts[31].text, "NOP       401F");
    EXPECT_EQ(texts[31].y, 516);
    EXPECT_EQ(texts[31].x, 500);
    EXPECT_STREQ(target_.pcDecoder.instructionText, "kept");
}

TEST_F(Views, ListingEndsBeforeAnInstructionReachingOffset89)
{
    for (int i = 0; i + 5 <= DataBlockSize; i += 5) {
        const uint8_t brclr[5] = {0x1F, 0x12, 0x34, 0x01, 0xFC};
        std::memcpy(&ts_.listingBytes[i], brclr, 5);
    }
    ts_.listingCount = 100;
    const auto texts = paint(paintCodeListing);
    ASSERT_EQ(texts.size(), 17u);
    EXPECT_EQ(texts[16].text, "BRCLR 12 34 01 FC      0050");
}

TEST_F(Views, ListingAddressesWrapAt0x10000)
{
    std::memset(ts_.listingBytes, 0xA7, DataBlockSize);
    ts_.listingCount = 100;
    ts_.listingAddress[0] = 0xFF;
    ts_.listingAddress[1] = 0xF0;
    const auto texts = paint(paintCodeListing);
    EXPECT_EQ(texts[0x20 - 1].text.substr(10), "000F");
    char line[InstructionTextSize];
    EXPECT_EQ(buildListingLine(ts_, 0x20, line), 0x21);
    EXPECT_STREQ(line, "NOP       0010");
}

TEST_F(Views, DumpRowsOfFortyBytes)
{
    for (int i = 0; i < DataBlockSize; ++i) ts_.dumpBytes[i] = static_cast<uint8_t>(i);
    ts_.dumpCount = 7;
    auto texts = paint(paintMemoryDump);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "00 01 02 03 04 05 06 ");
    EXPECT_EQ(texts[0].x, 20);
    EXPECT_EQ(texts[0].y, 500);

    ts_.dumpCount = 100;
    texts = paint(paintMemoryDump);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text.size(), 120u);
    EXPECT_EQ(texts[1].text.substr(0, 6), "28 29 ");
    EXPECT_EQ(texts[2].text.size(), 60u);
    EXPECT_EQ(texts[2].text.substr(54), "62 63 ");
    EXPECT_EQ(texts[2].y, 532);
}
} // namespace
