// The addressing modes: every form of the indexed postbyte, PC as a base
// (the moves with the CPU's own reference points), the moves in all six
// forms and the bit operations in every mode.

#include "tests/sim/cpu12_test_board.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t Data = 0x1000;

TEST(Cpu12Addressing, IndexedForms)
{
    runCases({
        {"ldaa 15,x", {.x = Data}, {.a = 0x42}, {{Data + 15, {0x42}}}},
        {"ldaa -16,y", {.y = Data + 16}, {.a = 0x43}, {{Data, {0x43}}}},
        {"ldaa 255,x", {.x = Data}, {.a = 0x44}, {{Data + 255, {0x44}}}},
        {"ldaa -256,y", {.y = Data + 256}, {.a = 0x45}, {{Data, {0x45}}}},
        {"ldaa -17,sp", {}, {.a = 0x46}, {{StackTop - 17, {0x46}}}},
        {"ldaa 0x1000,x", {.x = 0x0100}, {.a = 0x47}, {{0x1100, {0x47}}}},
        {"ldaa 0xF000,x", {.x = 0x2000}, {.a = 0x47}, {{0x1000, {0x47}}}},
        {"ldaa b,x", {.b = 0x80, .x = Data}, {.a = 0x48}, {{Data + 0x80, {0x48}}}},
        {"ldaa a,y", {.a = 0xFF, .y = Data}, {.a = 0x49}, {{Data + 0xFF, {0x49}}}},
        {"ldab d,x", {.a = 0x01, .b = 0x01, .x = Data}, {.b = 0x4A}, {{Data + 0x101, {0x4A}}}},
        {"ldaa [2,x]", {.x = Data}, {.a = 0x4B}, {{Data + 2, {0x20, 0x00}}, {0x2000, {0x4B}}}},
        {"ldaa [d,y]", {.b = 0x04, .y = Data}, {.a = 0x4C}, {{Data + 4, {0x20, 0x01}}, {0x2001, {0x4C}}}},
        {"ldaa 1,x+", {.x = Data}, {.a = 0x4D, .x = Data + 1}, {{Data, {0x4D}}}},
        {"ldaa 8,+x", {.x = Data}, {.a = 0x4E, .x = Data + 8}, {{Data + 8, {0x4E}}}},
        {"ldaa 1,x-", {.x = Data}, {.a = 0x4F, .x = Data - 1}, {{Data, {0x4F}}}},
        {"ldaa 8,-y", {.y = Data + 8}, {.a = 0x50, .y = Data}, {{Data, {0x50}}}},
        {"ldaa 8,y-", {.y = Data}, {.a = 0x51, .y = Data - 8}, {{Data, {0x51}}}},
        {"staa 1,-sp", {.a = 0x52}, {.sp = StackTop - 1}, {}, {{StackTop - 1, {0x52}}}},
        {"ldx 2,sp+", {}, {.x = 0x1234, .sp = StackTop + 2}, {{StackTop, {0x12, 0x34}}}},
        {"ldx 2,x+", {.x = Data}, {.x = 0xABCD, .ccr = "N"}, {{Data, {0xAB, 0xCD}}}},
        {"leax 5,y", {.y = Data}, {.x = Data + 5}},
        {"leas -2,sp", {}, {.sp = StackTop - 2}},
        {"leay b,x", {.b = 0xFF, .x = Data}, {.y = Data + 0xFF}},
        {"leax 2,x+", {.x = Data}, {}},
        {"leax 2,+x", {.x = Data}, {.x = Data + 2}},
    });
}

// Code and data side by side: each case's own data sits behind a branch.
TEST(Cpu12Addressing, ProgramCounterAsBase)
{
    runCases({
        {"ldaa 2,pc\n bra 1f\n .byte 0x61\n1:", {}, {.a = 0x61}},
        {"bra 1f\n .byte 0x62\n1: ldaa -3,pc", {}, {.a = 0x62}},
        {"ldaa 200,pc\n jmp 1f\n .skip 197\n .byte 0x63\n1:", {}, {.a = 0x63}},
        {"jmp 1f\n .byte 0x64\n .skip 150\n1: ldaa -154,pc", {}, {.a = 0x64}},
        {"ldaa 1000,pc\n jmp 1f\n .skip 997\n .byte 0x65\n1:", {}, {.a = 0x65}},
        {"ldaa [2,pc]\n bra 1f\n .word 0x2000\n1:", {}, {.a = 0x66}, {{0x2000, {0x66}}}},
        {"ldaa [d,pc]\n bra 1f\n .word 0x2000\n1:", {.b = 2}, {.a = 0x67}, {{0x2000, {0x67}}}},
        {"leay 0,pc\n1: cpy #1b\n tfr ccr,a\n ldy #0", {}, {.a = 0x04, .ccr = "Z"}},
        {"leay -100,pc\n1: cpy #1b-100\n tfr ccr,a\n ldy #0", {}, {.a = 0x04, .ccr = "Z"}},
        // The mask, the branch offset and CALL's page come after the postbyte
        // but count in the next instruction's address.
        {"bset 2,pc,#0x0F\n bra 2f\n1: .byte 0xF0\n2: ldaa 1b", {}, {.a = 0xFF, .ccr = "N"}},
        {"brset 2,pc,#0x0F,1f\n bra 2f\n .byte 0x0F\n1: ldaa #2\n2:", {}, {.a = 0x02}},
        {"call 2,pc,0x3C\n bra 2f\n ldab 0x30\n rtc\n2:", {}, {.b = 0x3C}, {}, {{PpageAddress, {0x00}}}},
        {"jsr 2,pc\n bra 2f\n leax 1,x\n rts\n2:", {}, {.x = 1}},
    });
}

TEST(Cpu12Addressing, Moves)
{
    runCases({
        {"movb #0x55, 0x1000", {}, {}, {}, {{Data, {0x55}}}},
        {"movw #0x1234, 0x1000", {}, {}, {}, {{Data, {0x12, 0x34}}}},
        {"movb 0x1000, 0x1001", {}, {}, {{Data, {0x66}}}, {{Data + 1, {0x66}}}},
        {"movw 0x1000, 0x1002", {}, {}, {{Data, {0x66, 0x77}}}, {{Data + 2, {0x66, 0x77}}}},
        {"movb #0x77, 1,x+", {.x = Data}, {.x = Data + 1}, {}, {{Data, {0x77}}}},
        {"movw #0xABCD, 2,-y", {.y = Data + 2}, {.y = Data}, {}, {{Data, {0xAB, 0xCD}}}},
        {"movb 0x2000, b,x", {.b = 0x10, .x = Data}, {}, {{0x2000, {0x88}}}, {{Data + 0x10, {0x88}}}},
        {"movw 0x2000, 2,x", {.x = Data}, {}, {{0x2000, {0x88, 0x99}}}, {{Data + 2, {0x88, 0x99}}}},
        {"movb 1,x+, 1,y+", {.x = Data, .y = 0x2000}, {.x = Data + 1, .y = 0x2001}, {{Data, {0x5A}}},
         {{0x2000, {0x5A}}}},
        {"movw 2,x+, 2,-y", {.x = Data, .y = 0x2002}, {.x = Data + 2, .y = 0x2000}, {{Data, {0x5A, 0xA5}}},
         {{0x2000, {0x5A, 0xA5}}}},
        {"movb 0,x, 0x2000", {.x = Data}, {}, {{Data, {0x3C}}}, {{0x2000, {0x3C}}}},
        {"movw -1,x, 0x2000", {.x = Data + 1}, {}, {{Data, {0x3C, 0xC3}}}, {{0x2000, {0x3C, 0xC3}}}},
        // PC as a base: IMM-IDX and EXT-IDX count from just past the
        // postbyte, IDX-EXT from two bytes past the instruction, IDX-IDX from
        // the end of the instruction.
        {"movb #0x5A, 3,pc\n bra 2f\n1: .byte 0\n2: ldab 1b", {}, {.b = 0x5A}},
        {"movb 0x2000, 4,pc\n bra 2f\n1: .byte 0\n2: ldab 1b", {}, {.b = 0x6B}, {{0x2000, {0x6B}}}},
        {"movb 0,pc, 0x2000\n bra 2f\n .byte 0x7C\n2:", {}, {}, {}, {{0x2000, {0x7C}}}},
        {"movw #0x1234, 4,pc\n bra 2f\n1: .word 0\n2: ldd 1b", {}, {.a = 0x12, .b = 0x34}},
        {"movw 0x2000, 4,pc\n bra 2f\n1: .word 0\n2: ldd 1b", {}, {.a = 0x43, .b = 0x21},
         {{0x2000, {0x43, 0x21}}}},
        {"movw 0,pc, 0x2000\n bra 2f\n .word 0x4321\n2:", {}, {}, {}, {{0x2000, {0x43, 0x21}}}},
        {"movb 2,pc, 3,pc\n bra 2f\n .byte 0x99\n1: .byte 0\n2: ldaa 1b", {}, {.a = 0x99, .ccr = "N"}},
    });
}

TEST(Cpu12Addressing, BitOperations)
{
    const char* branch = ",1f\n ldaa #1\n bra 2f\n1: ldaa #2\n2:";
    auto bits = [&](const char* operands) { return std::string("brset ") + operands + branch; };
    auto clear = [&](const char* operands) { return std::string("brclr ") + operands + branch; };
    runCases({
        {"bset *0x20,#0x81", {}, {.ccr = "N"}, {{0x0020, {0x10}}}, {{0x0020, {0x91}}}},
        {"bclr 0x1000,#0xFF", {.ccr = "V"}, {.ccr = "Z"}, {{Data, {0x5A}}}, {{Data, {0x00}}}},
        {"bset 0,x,#0x01", {.x = Data, .ccr = "VC"}, {.ccr = "C"}, {}, {{Data, {0x01}}}},
        {"bclr 0x100,x,#0x80", {.x = Data}, {.ccr = "Z"}, {{Data + 0x100, {0x80}}}, {{Data + 0x100, {0x00}}}},
        {"bset -20,y,#0x70", {.y = Data + 20}, {}, {{Data, {0x01}}}, {{Data, {0x71}}}},
        {"bclr 1,x+,#0x01", {.x = Data}, {.x = Data + 1}, {{Data, {0x03}}}, {{Data, {0x02}}}},
        {bits("*0x20,#0x03"), {}, {.a = 2}, {{0x0020, {0x07}}}},
        {bits("*0x20,#0x03"), {}, {.a = 1}, {{0x0020, {0x05}}}},
        {bits("0x1000,#0xC0"), {}, {.a = 2}, {{Data, {0xC0}}}},
        {bits("0x100,x,#0x80"), {.x = Data}, {.a = 2}, {{Data + 0x100, {0x80}}}},
        {bits("-100,y,#0x80"), {.y = Data + 100}, {.a = 1}, {{Data, {0x7F}}}},
        {clear("0x1000,#0x03"), {}, {.a = 2}, {{Data, {0x04}}}},
        {clear("0,x,#0x03"), {.x = Data}, {.a = 1}, {{Data, {0x01}}}},
        {clear("*0x20,#0xFF"), {}, {.a = 2}, {{0x0020, {0x00}}}},
        {clear("2,x-,#0x80"), {.x = Data}, {.a = 2, .x = Data - 2}, {{Data, {0x7F}}}},
    });
}

} // namespace
