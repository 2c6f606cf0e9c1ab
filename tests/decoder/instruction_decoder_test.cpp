#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "decoder/instruction_decoder.h"
#include "tests/decoder/decoder_feed.h"

namespace {

struct DecodeCase {
    const char* bytes;
    const char* text;
};

// Every case is one complete instruction: it takes all of its bytes and no
// fewer. Texts are exact, trailing blanks included.
const DecodeCase decodeCases[] = {
    // one case per addressing mode of page 1
    {"A7", "NOP "},
    {"00", "BGND "},
    {"3F", "SWI "},
    {"86 12", "LDAA #12"},
    {"96 12", "LDAA 12"},
    {"B6 12 34", "LDAA 12 34"},
    {"CC 12 34", "LDD #1234"},
    {"C3 12 34", "ADDD #1234"},
    {"8C 12 34", "CPD #1234"},
    {"CF 12 34", "LDS #12 34"},
    {"20 FE", "BRA FE"},
    {"4C 12 01", "BSET 12 01"},
    {"4E 12 01 FC", "BRSET 12 01 FC"},
    {"4F 12 01 FC", "BRCLR 12 01 FC"},
    {"1C 12 34 01", "BSET 12 34 01"},
    {"1D 12 34 01", "BCLR 12 34 01"},
    {"1E 12 34 01 FC", "BRSET 12 34 01 FC"},
    {"1F 12 34 01 FC", "BRCLR 12 34 01 FC"},
    // bit operations and CALL on indexed operands take their mask, offset and page
    {"0C 40 01", "BSET 0,Y 01"},
    {"0D 40 01", "BCLR 0,Y 01"},
    {"0E 00 01 FC", "BRSET 0,X 01 FC"},
    {"0F E9 80 01 FC", "BRCLR -80,Y 01 FC"},
    {"0E F3 12 34 01 FC", "BRSET [1234,SP] 01 FC"},
    {"4A 12 34 3C", "CALL 12 34 3C"},
    {"4B 00 3C", "CALL 0,X 3C"},
    {"4B E2 12 34 3C", "CALL 1234,X 3C"},
    // indirect CALL reads the page from memory with the address
    {"4B E3 12 34", "CALL [1234,X]"},
    {"4B E7", "CALL [D,X]"},
    // indexed postbytes: constant offsets and increments in decimal
    {"A6 00", "LDAA 0,X"},
    {"A6 0F", "LDAA 15,X"},
    {"A6 10", "LDAA -16,X"},
    {"A6 1F", "LDAA -1,X"},
    {"A6 4E", "LDAA 14,Y"},
    {"A6 90", "LDAA -16,SP"},
    {"A6 C0", "LDAA 0,PC"},
    {"A6 DF", "LDAA -1,PC"},
    {"A6 20", "LDAA 1,+X"},
    {"A6 27", "LDAA 8,+X"},
    {"A6 28", "LDAA 8,-X"},
    {"A6 2F", "LDAA 1,-X"},
    {"A6 AF", "LDAA 1,-SP"},
    {"A6 30", "LDAA 1,X+"},
    {"A6 38", "LDAA 8,X-"},
    {"A6 3F", "LDAA 1,X-"},
    {"A6 BF", "LDAA 1,SP-"},
    // accumulator offsets
    {"A6 E4", "LDAA A,X"},
    {"A6 ED", "LDAA B,Y"},
    {"A6 F6", "LDAA D,SP"},
    {"A6 E7", "LDAA [D,X]"},
    {"A6 FF", "LDAA [D,PC]"},
    // 9-bit and 16-bit offsets in hexadecimal as stored; negative ones as "-"
    // and the magnitude
    {"A6 E0 80", "LDAA 80,X"},
    {"A6 E8 12", "LDAA 12,Y"},
    {"A6 F0 12", "LDAA 12,SP"},
    {"A6 E1 FD", "LDAA -03,X"},
    {"A6 E9 01", "LDAA -FF,Y"},
    {"A6 F9 FF", "LDAA -01,PC"},
    {"A6 E1 00", "LDAA -100,X"},
    {"A6 E2 12 34", "LDAA 1234,X"},
    {"A6 EA 12 34", "LDAA 1234,Y"},
    {"A6 FA 12 34", "LDAA 1234,PC"},
    {"A6 E3 12 34", "LDAA [1234,X]"},
    {"A6 FB 12 34", "LDAA [1234,PC]"},
    // loop primitives: the form from bits 7 to 5, codes 2 and 3 name no register
    {"04 25 03", "DBNE X,03"},
    {"04 35 FD", "DBNE X,-03"},
    {"04 35 03", "DBNE X,-FD"},
    {"04 02 10", "DBEQ 10"},
    {"04 14 FD", "DBEQ D,-03"},
    {"04 46 05", "TBEQ Y,05"},
    {"04 63 05", "TBNE 05"},
    {"04 87 05", "IBEQ SP,05"},
    {"04 A0 05", "IBNE A,05"},
    {"04 30 00", "DBNE A,-100"},
    {"04 C0 05", "DB/TB/IB?? A,05"},
    {"04 F1 FF", "DB/TB/IB?? B,-01"},
    // transfers and exchanges
    {"B7 01", "TFR A, B"},
    {"B7 40", "TFR B, A"},
    {"B7 C5", "EXG D,X"},
    {"B7 A3", "EXG $00:CCR,TMP2 (reserved)"},
    {"B7 08", "TFR/EXG/SEX??"},
    {"B7 0F", "TFR/EXG/SEX??"},
    {"B7 FF", "TFR/EXG/SEX??"},
    // page 2
    {"18 06", "ABA "},
    {"18 0E", "TAB "},
    {"18 3E", "STOP "},
    {"18 30", "TRAP "},
    {"18 39", "TRAP "},
    {"18 40", "TRAP "},
    {"18 FF", "TRAP "},
    {"18 18 E2 12 34", "MAXA 1234,X"},
    {"18 3D 00", "TBL 0,X"},
    {"18 3F E7", "ETBL [D,X]"},
    {"18 12 12 34", "EMACS 12 34"},
    {"18 20 12 34", "LBRA 1234"},
    {"18 2F FF FE", "LBLE FFFE"},
    // moves: source, ", ", destination, whatever order the bytes come in
    {"18 00 00 12 34", "MOVW #1234, 0,X"},
    {"18 01 31 20 00", "MOVW 20 00, 2,X+"},
    {"18 02 00 3A", "MOVW 0,X, 6,X-"},
    {"18 03 12 34 56 78", "MOVW #1234, 56 78"},
    {"18 04 12 34 56 78", "MOVW 12 34, 56 78"},
    {"18 05 3F 12 34", "MOVW 1,X-, 12 34"},
    {"18 08 40 55", "MOVB #55, 0,Y"},
    {"18 09 E5 12 34", "MOVB 12 34, B,X"},
    {"18 0A 8F D0", "MOVB 15,SP, -16,PC"},
    {"18 0B 55 20 01", "MOVB #55, 20 01"},
    {"18 0C 12 34 56 78", "MOVB 12 34, 56 78"},
    {"18 0D 20 56 78", "MOVB 1,+X, 56 78"},
    // moves and table lookups take no offset bytes: the forms that need them
    // are not valid there
    {"18 08 E2 55", "MOVB #55, ??"},
    {"18 02 E7 FB", "MOVW [D,X], ??"},
    {"18 3D E2", "TBL ??"},
};

TEST(InstructionDecoder, DecodesEachCaseWithAllItsBytes)
{
    for (const DecodeCase& c : decodeCases) {
        SCOPED_TRACE(c.bytes);
        const std::vector<uint8_t> bytes = hexBytes(c.bytes);
        InstructionDecoder decoder{};
        for (size_t i = 0; i < bytes.size(); ++i) {
            // `continuing` as the reply parser passes it: the bytes fed so far.
            const int result = decodeByte(decoder, bytes[i], static_cast<int>(i));
            EXPECT_EQ(result, i + 1 < bytes.size() ? 1 : 0) << "after byte " << i;
        }
        EXPECT_STREQ(decoder.instructionText, c.text);
        ASSERT_EQ(decoder.instructionLength, static_cast<int>(bytes.size()));
        EXPECT_EQ(0, std::memcmp(decoder.instructionBytes, bytes.data(), bytes.size()));
    }
}

TEST(InstructionDecoder, OneByteInstructionsShowTheMnemonicAndOneBlank)
{
    int oneByte = 0;
    for (int opcode = 0; opcode < 256; ++opcode) {
        InstructionDecoder decoder{};
        if (decodeByte(decoder, static_cast<uint8_t>(opcode), 0) != 0) continue;
        ++oneByte;
        const std::string text = decoder.instructionText;
        EXPECT_EQ(text.find(' '), text.size() - 1) << opcode << " \"" << text << "\"";
        EXPECT_EQ(decoder.instructionLength, 1);
    }
    EXPECT_EQ(oneByte, 52); // the inherent cells of page 1
}

TEST(InstructionDecoder, PrefixAndTransferOpcodeAloneNeedMoreAndShowNothing)
{
    InstructionDecoder decoder{};
    EXPECT_EQ(decodeByte(decoder, 0x18, 0), 1);
    EXPECT_STREQ(decoder.instructionText, "");
    EXPECT_EQ(decodeByte(decoder, 0xB7, 0), 1);
    EXPECT_STREQ(decoder.instructionText, "");
    EXPECT_EQ(decoder.instructionLength, 1);
}

TEST(InstructionDecoder, FirstByteDropsAnIncompleteInstruction)
{
    InstructionDecoder decoder{};
    EXPECT_EQ(decodeByte(decoder, 0xB6, 0), 1);
    EXPECT_EQ(decodeByte(decoder, 0x86, 0), 1);
    EXPECT_EQ(decodeByte(decoder, 0x12, 1), 0);
    EXPECT_STREQ(decoder.instructionText, "LDAA #12");
    EXPECT_EQ(decoder.instructionLength, 2);
}

TEST(InstructionDecoder, TwoDecodersKeepTheirOwnInstruction)
{
    // The register view and the code listing each hold one; bytes fed to one
    // in between must not reach the other.
    InstructionDecoder atPc{};
    InstructionDecoder listing{};
    decodeByte(atPc, 0x18, 0);
    decodeByte(atPc, 0x0B, 1);
    decodeByte(atPc, 0x55, 1);
    feedInstruction(listing, hexBytes("A6 E1 FD"));
    feedInstruction(listing, hexBytes("18 08 40 55"));
    decodeByte(atPc, 0x20, 1);
    EXPECT_EQ(decodeByte(atPc, 0x01, 1), 0);
    EXPECT_STREQ(atPc.instructionText, "MOVB #55, 20 01");
    EXPECT_STREQ(listing.instructionText, "MOVB #55, 0,Y");
}

TEST(InstructionDecoder, EveryInstructionEndsWithinSixBytesAndLeavesRoomForTheCallers)
{
    // Every opcode and postbyte pair, on both pages, followed by bytes that ask
    // for the most: 16-bit indirect postbytes and 0xFF.
    const uint8_t fillers[] = {0x00, 0xE3, 0xFB, 0xFF};
    for (int prefix = 0; prefix < 2; ++prefix) {
        for (int opcode = 0; opcode < 256; ++opcode) {
            for (int postbyte = 0; postbyte < 256; ++postbyte) {
                for (uint8_t filler : fillers) {
                    std::vector<uint8_t> bytes;
                    if (prefix != 0) bytes.push_back(0x18);
                    bytes.push_back(static_cast<uint8_t>(opcode));
                    bytes.push_back(static_cast<uint8_t>(postbyte));
                    bytes.resize(10, filler);
                    InstructionDecoder decoder{};
                    const int taken = feedInstruction(decoder, bytes);
                    ASSERT_LE(taken, MaxInstructionLength) << opcode << " " << postbyte;
                    ASSERT_EQ(decoder.instructionLength, taken);
                    const size_t withCallers = std::strlen(decoder.instructionText) + 3 * taken + 4;
                    ASSERT_LT(withCallers, static_cast<size_t>(InstructionTextSize));
                }
            }
        }
    }
}

} // namespace
