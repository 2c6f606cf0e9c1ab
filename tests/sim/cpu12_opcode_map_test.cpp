// Both opcode maps against m68hc11-objdump: every opcode, with a spread of
// indexed postbytes, takes as many bytes as the disassembler reads, and the
// page-2 opcodes it calls "trap" are the ones that enter the TRAP vector.

#include "tests/sim/cpu12_test_board.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int Stride = 8;

// The operand bytes after the opcode: a postbyte (or first operand byte) and
// zeros, so that every branch offset is zero and a branch taken or not ends
// at the next instruction.
constexpr uint8_t Postbytes[] = {
    0x00, // 0,X
    0x20, // 1,+X
    0xE4, // A,X
    0xE0, // 9-bit
    0xE1, // 9-bit negative
    0xE2, // 16-bit
    0xE3, // [n16,X]
    0xE7, // [D,X]
};

struct Encoding {
    std::vector<uint8_t> bytes;
};

// Instructions that leave for elsewhere by design, and REV and REVW, which
// look for their list's end in memory.
bool leavesSequence(bool page2, uint8_t op)
{
    static const std::set<uint8_t> page1 = {0x05, 0x06, 0x0A, 0x0B, 0x15, 0x16, 0x17, 0x3D, 0x3F, 0x4A, 0x4B};
    return page2 ? (op == 0x3A || op == 0x3B || (op >= 0x30 && op <= 0x39) || op >= 0x40) : page1.count(op) > 0;
}

// The branches, whose first operand byte is their offset, run only with
// zeros; the moves take only the postbytes without extension bytes.
bool takesPostbyte(bool page2, uint8_t op, uint8_t postbyte)
{
    bool branch = (op >= 0x20 && op <= 0x2F) || (!page2 && op == 0x07);
    bool move = page2 && op <= 0x0D && op != 0x06 && op != 0x07;
    bool plain = postbyte == 0x00 || postbyte == 0x20 || postbyte == 0xE4;
    return postbyte == 0x00 || (!branch && !leavesSequence(page2, op) && (!move || plain));
}

std::vector<Encoding> encodings(bool page2)
{
    std::vector<Encoding> all;
    for (int op = 0; op < 256; ++op) {
        if (!page2 && op == 0x18)
            continue;
        for (uint8_t postbyte : Postbytes) {
            if (!takesPostbyte(page2, uint8_t(op), postbyte))
                continue;
            std::vector<uint8_t> bytes;
            if (page2)
                bytes.push_back(0x18);
            bytes.push_back(uint8_t(op));
            bytes.push_back(postbyte);
            bytes.resize(Stride, 0x00);
            all.push_back({bytes});
        }
    }
    return all;
}

std::vector<uint8_t> concatenated(const std::vector<Encoding>& all)
{
    std::vector<uint8_t> code;
    for (const Encoding& encoding : all)
        code.insert(code.end(), encoding.bytes.begin(), encoding.bytes.end());
    return code;
}

class Cpu12OpcodeMap : public ::testing::TestWithParam<bool> {};

TEST_P(Cpu12OpcodeMap, LengthsAndTraps)
{
    bool page2 = GetParam();
    std::vector<Encoding> all = encodings(page2);
    std::vector<Disassembled> listing = disassemble(concatenated(all));
    ASSERT_FALSE(listing.empty());
    static TestBoard board;
    resetTestBoard(board);
    board.ram[TrapVector] = 0x30;
    board.ram[TrapVector + 1] = 0x00;
    size_t line = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        int offset = int(i) * Stride;
        while (line < listing.size() && listing[line].offset < offset)
            ++line;
        ASSERT_LT(line + 1, listing.size());
        ASSERT_EQ(listing[line].offset, offset);
        const std::vector<uint8_t>& bytes = all[i].bytes;
        SCOPED_TRACE(testing::Message() << listing[line].mnemonic << " " << std::hex << int(bytes[0]) << " "
                                        << int(bytes[1]) << " " << int(bytes[2]));
        std::copy(bytes.begin(), bytes.end(), board.ram + CodeAddress);
        Cpu12& cpu = board.cpu;
        cpu = Cpu12{};
        cpu.pc = CodeAddress;
        cpu.x = 0x1000;
        cpu.y = 0x1100;
        cpu.sp = StackTop;
        cpu12Step(cpu, board.bus);
        if (listing[line].mnemonic == "trap" && page2) {
            EXPECT_EQ(cpu.pc, 0x3000) << "enters the TRAP vector";
            EXPECT_EQ(board.ram[StackTop - 2] << 8 | board.ram[StackTop - 1], CodeAddress + 2);
        } else if (!leavesSequence(page2, bytes[page2 ? 1 : 0])) {
            EXPECT_EQ(cpu.pc - CodeAddress, listing[line + 1].offset - offset) << "length";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, Cpu12OpcodeMap, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Page2" : "Page1"; });

} // namespace
