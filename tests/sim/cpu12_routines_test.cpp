// Whole routines whose results are known: a checksum, a sort, a BCD counter
// and a loop that calls into every page of the window.

#include "tests/sim/cpu12_test_board.h"

#include <gtest/gtest.h>

namespace {

class Cpu12Routines : public ::testing::Test {
protected:
    void SetUp() override { resetTestBoard(board); }

    // Runs the program from its start to BGND and gives its symbols.
    std::map<std::string, uint16_t> run(const std::string& source)
    {
        Program program = assemble(source);
        loadProgram(board, program);
        board.cpu.pc = CodeAddress;
        EXPECT_TRUE(runToBackground(board));
        return program.symbols;
    }

    uint8_t at(uint16_t address) const { return board.ram[address]; }

    static TestBoard board;
};

TestBoard Cpu12Routines::board;

// The 16-bit sum of eight bytes and the byte that makes their 8-bit sum zero.
TEST_F(Cpu12Routines, Checksum)
{
    run("        ldx #data\n"
        "        ldy #8\n"
        "        clra\n"
        "        clrb\n"
        "loop:   addb 1,x+\n"
        "        adca #0\n"
        "        dbne y, loop\n"
        "        std 0x2000\n"
        "        negb\n"
        "        stab 0x2002\n"
        "        bgnd\n"
        "data:   .byte 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0\n");
    EXPECT_EQ(at(0x2000), 0x04);
    EXPECT_EQ(at(0x2001), 0x38);
    EXPECT_EQ(at(0x2002), 0xC8);
}

// A bubble sort of unsigned bytes in place.
TEST_F(Cpu12Routines, Sort)
{
    auto symbols = run("        ldab #7\n"
        "outer:  ldx #data\n"
        "        ldy #7\n"
        "inner:  ldaa 0,x\n"
        "        cmpa 1,x\n"
        "        bls next\n"
        "        movb 1,x, 0,x\n"
        "        staa 1,x\n"
        "next:   inx\n"
        "        dbne y, inner\n"
        "        dbne b, outer\n"
        "        bgnd\n"
        "data:   .byte 5, 3, 0x80, 1, 0xFF, 0, 7, 3\n");
    uint16_t data = symbols["data"];
    const uint8_t sorted[] = {0, 1, 3, 3, 5, 7, 0x80, 0xFF};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(at(uint16_t(data + i)), sorted[i]) << i;
}

// A four-digit BCD counter in two bytes, counted 0x9995 up by 10: through
// 9999 to 0005 with one carry out.
TEST_F(Cpu12Routines, BcdCounter)
{
    run("        movw #0x9995, 0x2000\n"
        "        ldy #10\n"
        "loop:   ldaa 0x2001\n"
        "        adda #1\n"
        "        daa\n"
        "        staa 0x2001\n"
        "        ldaa 0x2000\n"
        "        adca #0\n"
        "        daa\n"
        "        staa 0x2000\n"
        "        bcc next\n"
        "        inc 0x2002\n"
        "next:   dbne y, loop\n"
        "        bgnd\n");
    EXPECT_EQ(at(0x2000), 0x00);
    EXPECT_EQ(at(0x2001), 0x05);
    EXPECT_EQ(at(0x2002), 1) << "the carries out of the high byte's DAA";
}

// Each page's routine at 0x8000 adds its byte at 0x8030 and returns with
// RTC; the loop calls all four through a table of three-byte records.
TEST_F(Cpu12Routines, LoopWithCallAcrossPages)
{
    for (int page = 0; page < PageCount; ++page)
        loadPage(board, page,
                 assemble(" adda 0x8030\n rtc\n .org 0x30\n .byte " + std::to_string(0x10 * (page + 1)),
                          WindowAddress));
    run("        movb #0x3E, 0x30\n"
        "        clra\n"
        "        ldab #3\n"
        "again:  ldx #pages\n"
        "        ldy #4\n"
        "loop:   call [0,x]\n"
        "        leax 3,x\n"
        "        dbne y, loop\n"
        "        dbne b, again\n"
        "        bgnd\n"
        "pages:  .word 0x8000\n .byte 0x3C\n"
        "        .word 0x8000\n .byte 0x3D\n"
        "        .word 0x8000\n .byte 0x3E\n"
        "        .word 0x8000\n .byte 0x3F\n");
    EXPECT_EQ(board.cpu.a, 3 * (0x10 + 0x20 + 0x30 + 0x40) & 0xFF);
    EXPECT_EQ(at(PpageAddress), 0x3E);
    EXPECT_EQ(board.cpu.sp, StackTop);
}

} // namespace
