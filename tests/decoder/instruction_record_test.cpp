/*
 * Checks the structured record of a decoded instruction: its mnemonic, mode, operands, length,
 * completeness and the address it refers to. Tables pair hex bytes with expected values, and
 * decodeHex turns the bytes into a record. The operands are flattened by operandsText, operandText
 * and indexedText into one line, so a single string comparison covers kind, form, value, role and
 * progress. Further tests compare feeding byte by byte with decoding a buffer, look up addresses
 * by operand index, wrap targets around 16 bits, and stop instructions short.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "decoder/instruction.h"
#include "decoder/instruction_decoder.h"
#include "tests/decoder/decoder_feed.h"

namespace {

using Mode = AddressingMode;

// The pattern must hold exactly one conversion that takes an int. The result is cut at 31
// characters, which is ample for the short labels used below.
std::string format(const char* pattern, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Register::None is caught here, before registerName is asked, so that a missing register shows up
// as "none" in the expected texts.
std::string registerText(Register reg) { return reg == Register::None ? "none" : registerName(reg); }

// "offset16 -2,Y", "[D] X", "post +1,SP": the form, then its fields.
std::string indexedText(const Operand& op)
{
    // Every form ends with the base register, so its name is fetched once ahead of the switch.
    const std::string base = registerText(op.base);
    // There is no default, so a compiler that checks enum switches can point out a newly added
    // form. The "?" after the switch is reached just for a value outside the listed ones.
    switch (op.form) {
    case IndexedForm::Offset5: return "offset5 " + format("%d", op.value) + "," + base;
    case IndexedForm::Offset9: return "offset9 " + format("%d", op.value) + "," + base;
    case IndexedForm::Offset16: return "offset16 " + format("%d", op.value) + "," + base;
    case IndexedForm::Offset16Indirect: return "[offset16] " + format("%d", op.value) + "," + base;
    case IndexedForm::AccumulatorOffset: return "acc " + registerText(op.accumulator) + "," + base;
    case IndexedForm::AccumulatorDIndirect: return "[acc] " + registerText(op.accumulator) + "," + base;
    // %+d keeps the sign visible for both directions: postbyte 37 gives "post +8,X" and 78 gives
    // "post -8,Y".
    case IndexedForm::AutoPre: return "pre " + format("%+d", op.value) + "," + base;
    case IndexedForm::AutoPost: return "post " + format("%+d", op.value) + "," + base;
    // No number is printed, because this form has no offset to show: "18 3D E2" yields "not
    // allowed,X".
    case IndexedForm::OffsetNotAllowed: return "not allowed," + base;
    }
    return "?";
}

// One operand as a short line of its fields: unsigned values in hexadecimal,
// signed ones in decimal; "(taken/size)" when incomplete.
std::string operandText(const Operand& op)
{
    // Operands outside a move have neither role and get no prefix. In a move the prefix proves
    // which side an operand belongs to, apart from its place in the list.
    std::string text = op.role == MoveRole::Source ? "src " : op.role == MoveRole::Destination ? "dst " : "";
    switch (op.kind) {
    case OperandKind::Immediate8: text += format("imm8 %02X", op.value); break;
    // The hexadecimal patterns set a minimum width, not a maximum. A value wrongly kept as a
    // negative int would print with more digits than expected and fail the comparison.
    case OperandKind::Immediate16: text += format("imm16 %04X", op.value); break;
    case OperandKind::Direct: text += format("dir %02X", op.value); break;
    case OperandKind::Extended: text += format("ext %04X", op.value); break;
    case OperandKind::Indexed: text += indexedText(op); break;
    // Branch offsets print after sign extension, so the byte FE must appear as "rel8 -2", not as
    // 254.
    case OperandKind::Relative8: text += format("rel8 %d", op.value); break;
    case OperandKind::Relative9: text += format("rel9 %d", op.value); break;
    case OperandKind::Relative16: text += format("rel16 %d", op.value); break;
    case OperandKind::Mask: text += format("mask %02X", op.value); break;
    case OperandKind::Page: text += format("page %02X", op.value); break;
    case OperandKind::LoopCounter: text += "counter " + registerText(op.counter); break;
    case OperandKind::RegisterPair:
        text += "pair " + registerText(op.source) + "," + registerText(op.destination);
        break;
    }
    // The counts are needed because a partial value can look whole: "B6 12" gives "ext 1200(1/2)",
    // where the high byte is in place and the low one is still zero.
    if (!operandComplete(op)) text += "(" + std::to_string(op.taken) + "/" + std::to_string(op.size) + ")";
    return text;
}

// Joins the operands in record order with "; ", as in "ext 1234; page 3C". An instruction without
// operands gives an empty string, which the tables expect for NOP and for the reserved transfer
// "B7 08".
std::string operandsText(const Instruction& instruction)
{
    std::string text;
    for (int i = 0; i < instruction.operandCount; ++i) {
        text += (i == 0 ? "" : "; ") + operandText(instruction.operands[i]);
    }
    return text;
}

// Passes the exact number of bytes given, so a shortened string yields an incomplete record: "18"
// alone has length 1.
Instruction decodeHex(const char* hex)
{
    const std::vector<uint8_t> bytes = hexBytes(hex);
    return decodeInstruction(bytes.data(), static_cast<int>(bytes.size()));
}

// Takes the expected length from the same hex string that is decoded, so the tables need no length
// column that could disagree with the bytes: "18 0B 55 20 01" counts as 5.
int lengthOf(const char* hex) { return static_cast<int>(hexBytes(hex).size()); }

// Lies outside 0 to 0xFFFF, so it cannot be mistaken for a real address, not even for 0xFFFF.
constexpr int NoTarget = -1;

// One row of expectations for a complete instruction. A relative target is the start address plus
// the length plus the offset: "27 7F" gives 0x1000 + 2 + 127 = 0x1081, and "1F 12 34 01 FC" gives
// 0x1000 + 5 - 4 = 0x1001.
struct RecordCase {
    const char* bytes;
    const char* mnemonic;
    Mode mode;
    // Written in the notation of operandsText, so a change to that notation has to be carried
    // through these rows as well.
    const char* operands;
    // An int rather than uint16_t, so that it can hold NoTarget beside all 16-bit addresses.
    int target; // of the instruction at 0x1000
};

// Each case is one complete instruction.
const RecordCase recordCases[] = {
    {"A7", "NOP", Mode::Inh, "", NoTarget},
    {"18 06", "ABA", Mode::Inh, "", NoTarget},
    {"18 40", "TRAP", Mode::Inh, "", NoTarget},
    // immediate, direct, extended
    {"86 12", "LDAA", Mode::Imm, "imm8 12", NoTarget},
    {"CC 12 34", "LDD", Mode::Imm16, "imm16 1234", NoTarget},
    {"CF 12 34", "LDS", Mode::Imm16Split, "imm16 1234", NoTarget},
    {"96 12", "LDAA", Mode::Dir, "dir 12", NoTarget},
    {"B6 12 34", "LDAA", Mode::Ext, "ext 1234", 0x1234},
    {"18 12 12 34", "EMACS", Mode::Ext, "ext 1234", 0x1234},
    // jumps and calls
    {"06 C0 00", "JMP", Mode::Ext, "ext C000", 0xC000},
    {"16 40 A0", "JSR", Mode::Ext, "ext 40A0", 0x40A0},
    {"15 F3 12 34", "JSR", Mode::Idx, "[offset16] 4660,SP", NoTarget},
    {"4A 12 34 3C", "CALL", Mode::ExtPage, "ext 1234; page 3C", 0x1234},
    {"4B 00 3C", "CALL", Mode::CallIdx, "offset5 0,X; page 3C", NoTarget},
    {"4B E3 12 34", "CALL", Mode::CallIdx, "[offset16] 4660,X", NoTarget},
    {"4B E7", "CALL", Mode::CallIdx, "[acc] D,X", NoTarget},
    // branches: the target counts from the next instruction
    {"20 FE", "BRA", Mode::Rel, "rel8 -2", 0x1000},
    {"27 7F", "BEQ", Mode::Rel, "rel8 127", 0x1081},
    {"07 80", "BSR", Mode::Rel, "rel8 -128", 0x0F82},
    {"18 20 12 34", "LBRA", Mode::LongRel, "rel16 4660", 0x2238},
    {"18 2F FF FE", "LBLE", Mode::LongRel, "rel16 -2", 0x1002},
    // loop primitives: the 9-bit offset's sign is in the postbyte
    {"04 35 FD", "DBNE", Mode::Loop, "counter X; rel9 -3", 0x1000},
    {"04 A0 05", "IBNE", Mode::Loop, "counter A; rel9 5", 0x1008},
    {"04 46 05", "TBEQ", Mode::Loop, "counter Y; rel9 5", 0x1008},
    {"04 02 10", "DBEQ", Mode::Loop, "counter none; rel9 16", 0x1013},
    {"04 30 00", "DBNE", Mode::Loop, "counter A; rel9 -256", 0x0F03},
    {"04 C7 05", "DB/TB/IB??", Mode::Loop, "counter SP; rel9 5", 0x1008},
    // bit operations: the branch is the target, not the byte tested
    {"4C 12 01", "BSET", Mode::Dir2, "dir 12; mask 01", NoTarget},
    {"4E 12 01 FC", "BRSET", Mode::Dir3, "dir 12; mask 01; rel8 -4", 0x1000},
    {"1C 12 34 01", "BSET", Mode::Ext3, "ext 1234; mask 01", 0x1234},
    {"1F 12 34 01 FC", "BRCLR", Mode::Ext4, "ext 1234; mask 01; rel8 -4", 0x1001},
    {"0D 40 01", "BCLR", Mode::IdxMask, "offset5 0,Y; mask 01", NoTarget},
    {"0F E9 80 01 FC", "BRCLR", Mode::IdxMaskRel, "offset9 -128,Y; mask 01; rel8 -4", 0x1001},
    {"0E F3 12 34 01 FC", "BRSET", Mode::IdxMaskRel, "[offset16] 4660,SP; mask 01; rel8 -4", 0x1002},
    // every indexed form
    {"A6 1F", "LDAA", Mode::Idx, "offset5 -1,X", NoTarget},
    {"A6 4F", "LDAA", Mode::Idx, "offset5 15,Y", NoTarget},
    {"A6 20", "LDAA", Mode::Idx, "pre +1,X", NoTarget},
    {"A6 AF", "LDAA", Mode::Idx, "pre -1,SP", NoTarget},
    {"A6 37", "LDAA", Mode::Idx, "post +8,X", NoTarget},
    {"A6 78", "LDAA", Mode::Idx, "post -8,Y", NoTarget},
    {"A6 E4", "LDAA", Mode::Idx, "acc A,X", NoTarget},
    {"A6 ED", "LDAA", Mode::Idx, "acc B,Y", NoTarget},
    {"A6 F6", "LDAA", Mode::Idx, "acc D,SP", NoTarget},
    {"A6 FF", "LDAA", Mode::Idx, "[acc] D,PC", NoTarget},
    {"A6 E0 80", "LDAA", Mode::Idx, "offset9 128,X", NoTarget},
    {"A6 E1 FD", "LDAA", Mode::Idx, "offset9 -3,X", NoTarget},
    {"A6 F9 00", "LDAA", Mode::Idx, "offset9 -256,PC", NoTarget},
    {"A6 FA 12 34", "LDAA", Mode::Idx, "offset16 4660,PC", NoTarget},
    {"A6 EA FF FE", "LDAA", Mode::Idx, "offset16 -2,Y", NoTarget},
    {"A6 E3 80 00", "LDAA", Mode::Idx, "[offset16] -32768,X", NoTarget},
    {"18 3D E2", "TBL", Mode::ShortIdx, "not allowed,X", NoTarget},
    // transfers name the registers of the postbyte, whatever their text says
    {"B7 01", "TFR", Mode::Transfer, "pair A,B", NoTarget},
    {"B7 40", "TFR", Mode::Transfer, "pair D,A", NoTarget},
    {"B7 37", "TFR", Mode::Transfer, "pair TMP3,SP", NoTarget},
    {"B7 05", "SEX", Mode::Transfer, "pair A,X", NoTarget},
    {"B7 23", "SEX", Mode::Transfer, "pair CCR,TMP2", NoTarget},
    {"B7 C5", "EXG", Mode::Transfer, "pair D,X", NoTarget},
    {"B7 81", "EXG", Mode::Transfer, "pair A,B", NoTarget},
    {"B7 08", "TFR/EXG/SEX??", Mode::Transfer, "", NoTarget},
    // moves: source before destination, whatever order the bytes come in
    {"18 00 00 12 34", "MOVW", Mode::MoveImm16Idx, "src imm16 1234; dst offset5 0,X", NoTarget},
    {"18 08 E2 55", "MOVB", Mode::MoveImm8Idx, "src imm8 55; dst not allowed,X", NoTarget},
    {"18 01 31 20 00", "MOVW", Mode::MoveExtIdx, "src ext 2000; dst post +2,X", 0x2000},
    {"18 0A 8F D0", "MOVB", Mode::MoveIdxIdx, "src offset5 15,SP; dst offset5 -16,PC", NoTarget},
    {"18 0B 55 20 01", "MOVB", Mode::MoveImm8Ext, "src imm8 55; dst ext 2001", 0x2001},
    {"18 03 12 34 56 78", "MOVW", Mode::MoveImm16Ext, "src imm16 1234; dst ext 5678", 0x5678},
    {"18 0C 12 34 56 78", "MOVB", Mode::MoveExtExt, "src ext 1234; dst ext 5678", 0x1234},
    {"18 05 3F 12 34", "MOVW", Mode::MoveIdxExt, "src post -1,X; dst ext 1234", 0x1234},
};

// Uses EXPECT checks throughout, so one wrong field hides neither the other fields nor the later
// rows.
TEST(InstructionRecord, NamesMnemonicModeOperandsAndTarget)
{
    for (const RecordCase& c : recordCases) {
        // Adds the bytes to any failure message in this pass, which otherwise would not say which
        // row failed.
        SCOPED_TRACE(c.bytes);
        const Instruction instruction = decodeHex(c.bytes);
        EXPECT_TRUE(instruction.complete);
        EXPECT_EQ(instruction.length, lengthOf(c.bytes));
        // STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(instruction.mnemonic, c.mnemonic);
        EXPECT_EQ(instruction.mode, c.mode);
        EXPECT_EQ(operandsText(instruction), c.operands);
        const std::optional<uint16_t> target = targetAddress(instruction, 0x1000);
        // Both arms become int, so an absent target compares as -1 and address 0xFFFF stays 65535.
        EXPECT_EQ(target.has_value() ? *target : NoTarget, c.target);
    }
}

// Guards the two ways of decoding against drifting apart.
TEST(InstructionRecord, TheDecoderHoldsTheRecordOfWhatItWasFed)
{
    // Fed byte by byte, as the code listing feeds it, and from a buffer with
    // bytes beyond the instruction: the same record.
    const std::vector<uint8_t> bytes = hexBytes("18 0B 55 20 01 A7 A7");
    InstructionDecoder decoder{};
    // Five of the seven bytes belong to the move; the two trailing A7 bytes must be left for the
    // next instruction.
    EXPECT_EQ(feedInstruction(decoder, bytes), 5);
    // Receives all seven bytes, so the decoder has to find the end by itself.
    const Instruction fromBuffer = decodeInstruction(bytes.data(), static_cast<int>(bytes.size()));
    // Comparing the texts covers the fields of each operand, including how many bytes it has
    // taken.
    EXPECT_EQ(operandsText(decoder.instruction), operandsText(fromBuffer));
    EXPECT_EQ(decoder.instruction.length, fromBuffer.length);
    EXPECT_TRUE(decoder.instruction.complete);
}

// A move can name two addresses, but an instruction has a single target. The target is the first
// extended operand, the source here, and the second address is reached by its index.
TEST(InstructionRecord, EachExtendedOperandOfAMoveNamesItsAddress)
{
    const Instruction move = decodeHex("18 04 12 34 56 78");
    EXPECT_EQ(targetOperand(move), 0);
    EXPECT_EQ(operandAddress(move, 0, 0x1000), std::optional<uint16_t>(0x1234));
    EXPECT_EQ(operandAddress(move, 1, 0x1000), std::optional<uint16_t>(0x5678));
    // Index 2 is just past the last operand and must give no address instead of reading an unused
    // entry.
    EXPECT_EQ(operandAddress(move, 2, 0x1000), std::nullopt);
}

// Every row has a target, so uint16_t suffices here. For "04 10 00" at 0x0010 the offset is -256:
// 0x0013 - 0x0100 falls below zero and wraps to 0xFF13.
struct TargetCase {
    const char* bytes;
    // Start of the instruction, not of the next one. The length is added first, and that sum may
    // itself pass 0xFFFF, as for "1E FF FF 01 FB" at 0xFFFE.
    uint16_t address;
    uint16_t target;
};

// Targets count modulo 0x10000, both ways round.
const TargetCase wrappingTargets[] = {
    {"20 FD", 0x0000, 0xFFFF},
    {"20 01", 0xFFFC, 0xFFFF},
    {"20 02", 0xFFFC, 0x0000},
    {"20 7F", 0xFFF0, 0x0071},
    {"18 20 7F FF", 0x8000, 0x0003},
    {"04 10 00", 0x0010, 0xFF13},
    {"1E FF FF 01 FB", 0xFFFE, 0xFFFE},
};

TEST(InstructionRecord, TargetsWrapAroundTheAddressSpace)
{
    for (const TargetCase& c : wrappingTargets) {
        SCOPED_TRACE(c.bytes);
        // Comparing optionals makes a missing target an ordinary failure; dereferencing an empty
        // one would be undefined.
        EXPECT_EQ(targetAddress(decodeHex(c.bytes), c.address), std::optional<uint16_t>(c.target));
    }
}

// Expectations for an instruction cut short. The mnemonic is empty while the bytes so far do not
// settle it: "04" needs its postbyte, and "04 35" is already DBNE. There is no target column,
// since none of these may have one.
struct IncompleteCase {
    const char* bytes;
    const char* mnemonic;
    const char* operands;
};

// The operands as far as the bytes go; those still to come are there with
// no bytes taken.
const IncompleteCase incompleteCases[] = {
    {"18", "", ""},
    {"04", "", "counter none(0/1); rel9 0(0/2)"},
    {"B7", "", "pair none,none(0/1)"},
    {"B6 12", "LDAA", "ext 1200(1/2)"},
    {"04 35", "DBNE", "counter X; rel9 -256(1/2)"},
    {"0E E2 12", "BRSET", "offset16 4608,X(2/3); mask 00(0/1); rel8 0(0/1)"},
    {"4B E3", "CALL", "[offset16] 0,X(1/3); page 00(0/1)"},
    {"18 01 31 20", "MOVW", "src ext 2000(1/2); dst post +2,X"},
};

// Partial values are checked too. In "0E E2 12" the indexed operand has its postbyte and the high
// offset byte, so it reads 4608 (0x1200) with 2 of 3 bytes taken. In "04 35" the sign from the
// postbyte alone already makes the offset -256.
TEST(InstructionRecord, AnIncompleteInstructionHoldsWhatItsBytesGiveAndNoTarget)
{
    for (const IncompleteCase& c : incompleteCases) {
        SCOPED_TRACE(c.bytes);
        const Instruction instruction = decodeHex(c.bytes);
        EXPECT_FALSE(instruction.complete);
        EXPECT_EQ(instruction.length, lengthOf(c.bytes));
        EXPECT_STREQ(instruction.mnemonic, c.mnemonic);
        EXPECT_EQ(operandsText(instruction), c.operands);
        // Must hold even when an operand already shows an address, as the half-read 2000 of "18 01
        // 31 20" does.
        EXPECT_EQ(targetAddress(instruction, 0x1000), std::nullopt);
    }
    // A branch that lacks its offset has no target either.
    EXPECT_EQ(targetAddress(decodeHex("20"), 0x1000), std::nullopt);
}

} // namespace
