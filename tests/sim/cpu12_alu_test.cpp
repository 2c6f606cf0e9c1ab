// The accumulator and memory arithmetic, logic and shifts, each family a
// table of operands to results and condition codes.

#include "tests/sim/cpu12_test_board.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t Data = 0x1000;

TEST(Cpu12Alu, EightBitArithmetic)
{
    runCases({
        {"adda #0x01", {.a = 0x7F}, {.a = 0x80, .ccr = "HNV"}},
        {"adda #0x80", {.a = 0x80}, {.a = 0x00, .ccr = "ZVC"}},
        {"adca #0x00", {.a = 0xFF, .ccr = "C"}, {.a = 0x00, .ccr = "HZC"}},
        {"suba #0x01", {.a = 0x00}, {.a = 0xFF, .ccr = "NC"}},
        {"suba #0x01", {.a = 0x80}, {.a = 0x7F, .ccr = "V"}},
        {"suba #0x01", {.a = 0x05, .ccr = "H"}, {.a = 0x04, .ccr = "H"}},
        {"sbca #0x00", {.a = 0x00, .ccr = "C"}, {.a = 0xFF, .ccr = "NC"}},
        {"cmpa #0x10", {.a = 0x10, .ccr = "NVC"}, {.ccr = "Z"}},
        {"cmpa #0x20", {.a = 0x10}, {.ccr = "NC"}},
        {"aba", {.a = 0x08, .b = 0x08}, {.a = 0x10, .ccr = "H"}},
        {"sba", {.a = 0x05, .b = 0x07}, {.a = 0xFE, .ccr = "NC"}},
        {"cba", {.a = 0x05, .b = 0x05}, {.ccr = "Z"}},
        {"nega", {.a = 0x80}, {.a = 0x80, .ccr = "NVC"}},
        {"nega", {.a = 0x00, .ccr = "C"}, {.ccr = "Z"}},
        {"negb", {.b = 0x01}, {.b = 0xFF, .ccr = "NC"}},
        {"inca", {.a = 0x7F, .ccr = "C"}, {.a = 0x80, .ccr = "NVC"}},
        {"deca", {.a = 0x80}, {.a = 0x7F, .ccr = "V"}},
        {"decb", {.b = 0x01}, {.b = 0x00, .ccr = "Z"}},
        {"addb 1,x", {.b = 0x0F, .x = Data - 1}, {.b = 0x10, .ccr = "H"}, {{Data, {0x01}}}},
        {"sbcb 0x1000", {.b = 0x10, .ccr = "C"}, {.b = 0x00, .ccr = "Z"}, {{Data, {0x0F}}}},
        {"adda *0x20", {.a = 0x01}, {.a = 0x03}, {{0x0020, {0x02}}}},
        {"inc 0,x", {.x = Data}, {.ccr = "Z"}, {{Data, {0xFF}}}, {{Data, {0x00}}}},
        {"dec 0x1000", {}, {.ccr = "V"}, {{Data, {0x80}}}, {{Data, {0x7F}}}},
        {"neg 0,x", {.x = Data}, {.ccr = "C"}, {{Data, {0xFF}}}, {{Data, {0x01}}}},
    });
}

TEST(Cpu12Alu, LogicLoadsAndStores)
{
    runCases({
        {"anda #0x0F", {.a = 0xF3, .ccr = "VC"}, {.a = 0x03, .ccr = "C"}},
        {"oraa #0x80", {.a = 0x01}, {.a = 0x81, .ccr = "N"}},
        {"eora #0xFF", {.a = 0xFF}, {.a = 0x00, .ccr = "Z"}},
        {"bita #0x80", {.a = 0x7F}, {.ccr = "Z"}},
        {"bitb 0,x", {.b = 0x81, .x = Data}, {.ccr = "N"}, {{Data, {0x80}}}},
        {"ldaa #0x80", {.ccr = "V"}, {.a = 0x80, .ccr = "N"}},
        {"ldab #0", {.b = 0x05}, {.b = 0x00, .ccr = "Z"}},
        {"staa 0x1000", {.a = 0x80, .ccr = "VC"}, {.ccr = "NC"}, {}, {{Data, {0x80}}}},
        {"stab *0x20", {.b = 0x00}, {.ccr = "Z"}, {}, {{0x0020, {0x00}}}},
        {"clra", {.a = 0x05, .ccr = "NVC"}, {.a = 0x00, .ccr = "Z"}},
        {"clr 0x1000", {}, {.ccr = "Z"}, {{Data, {0x55}}}, {{Data, {0x00}}}},
        {"coma", {.a = 0x0F}, {.a = 0xF0, .ccr = "NC"}},
        {"com 0,x", {.x = Data}, {.ccr = "ZC"}, {{Data, {0xFF}}}, {{Data, {0x00}}}},
        {"tsta", {.a = 0x00, .ccr = "VC"}, {.ccr = "Z"}},
        {"tst 0x1000", {.ccr = "C"}, {.ccr = "N"}, {{Data, {0x80}}}},
        {"tab", {.a = 0x80}, {.b = 0x80, .ccr = "N"}},
        {"tba", {.a = 0x01}, {.a = 0x00, .ccr = "Z"}},
        {"andcc #0xFE", {.ccr = "NZVC"}, {.ccr = "NZV"}},
        {"orcc #0xFF", {}, {.ccr = "SHINZVC"}},
        {"andcc #0xBF", {.ccr = "X"}, {.ccr = ""}},
        {"orcc #0x40", {}, {.ccr = ""}},
        {"tfr a,ccr", {.a = 0xFF}, {.ccr = "SHINZVC"}},
        {"pulc", {.ccr = "X"}, {.sp = StackTop + 1, .ccr = "SXHINZVC"}, {{StackTop, {0xFF}}}},
        {"pulc", {}, {.sp = StackTop + 1, .ccr = "SHINZVC"}, {{StackTop, {0xFF}}}},
    });
}

TEST(Cpu12Alu, ShiftsAndRotates)
{
    runCases({
        {"lsra", {.a = 0x01}, {.a = 0x00, .ccr = "ZVC"}},
        {"lsrb", {.b = 0x80, .ccr = "NC"}, {.b = 0x40, .ccr = ""}},
        {"asla", {.a = 0x80}, {.a = 0x00, .ccr = "ZVC"}},
        {"aslb", {.b = 0x40}, {.b = 0x80, .ccr = "NV"}},
        {"asra", {.a = 0x81}, {.a = 0xC0, .ccr = "NC"}},
        {"rola", {.a = 0x80, .ccr = "C"}, {.a = 0x01, .ccr = "VC"}},
        {"rora", {.a = 0x01}, {.a = 0x00, .ccr = "ZVC"}},
        {"rorb", {.b = 0x00, .ccr = "C"}, {.b = 0x80, .ccr = "NV"}},
        {"lsrd", {.a = 0x01, .b = 0x00}, {.a = 0x00, .b = 0x80, .ccr = ""}},
        {"lsrd", {.a = 0x00, .b = 0x01}, {.b = 0x00, .ccr = "ZVC"}},
        {"asld", {.a = 0x40, .b = 0x80}, {.a = 0x81, .b = 0x00, .ccr = "NV"}},
        {"asld", {.a = 0x80, .b = 0x00}, {.a = 0x00, .ccr = "ZVC"}},
        {"asl 0,x", {.x = Data}, {.ccr = "NC"}, {{Data, {0xC0}}}, {{Data, {0x80}}}},
        {"lsr 0x1000", {}, {.ccr = "VC"}, {{Data, {0x03}}}, {{Data, {0x01}}}},
        {"rol 0,x", {.x = Data}, {.ccr = "NV"}, {{Data, {0x7F}}}, {{Data, {0xFE}}}},
        {"ror 0x1000", {.ccr = "C"}, {.ccr = "NV"}, {{Data, {0x02}}}, {{Data, {0x81}}}},
        {"asr 0,x", {.x = Data}, {.ccr = "NV"}, {{Data, {0x80}}}, {{Data, {0xC0}}}},
    });
}

TEST(Cpu12Alu, SixteenBit)
{
    runCases({
        {"addd #0x0001", {.a = 0x7F, .b = 0xFF}, {.a = 0x80, .b = 0x00, .ccr = "NV"}},
        {"addd #0x8000", {.a = 0x80, .b = 0x00, .ccr = "H"}, {.a = 0x00, .ccr = "HZVC"}},
        {"subd #1", {}, {.a = 0xFF, .b = 0xFF, .ccr = "NC"}},
        {"subd 0x1000", {.a = 0x80}, {.a = 0x7F, .b = 0xFF, .ccr = "V"}, {{Data, {0x00, 0x01}}}},
        {"cpd #0x1234", {.a = 0x12, .b = 0x34}, {.ccr = "Z"}},
        {"cpx #0x0002", {.x = 1}, {.ccr = "NC"}},
        {"cpy 0,x", {.x = Data, .y = 0x8000}, {.ccr = "V"}, {{Data, {0x00, 0x01}}}},
        {"cps #0x3F00", {}, {.ccr = "Z"}},
        {"ldd #0x8000", {}, {.a = 0x80, .b = 0x00, .ccr = "N"}},
        {"ldx 0x1000", {.x = 5, .ccr = "V"}, {.x = 0, .ccr = "Z"}, {{Data, {0x00, 0x00}}}},
        {"ldy 2,x", {.x = Data}, {.y = 0x1234}, {{Data + 2, {0x12, 0x34}}}},
        {"lds #0x2000", {}, {.sp = 0x2000}},
        // Words across a block boundary, and across RAM into the window.
        {"ldx 0x10FF", {}, {.x = 0x1234}, {{0x10FF, {0x12, 0x34}}}},
        {"ldy 0x7FFF", {}, {.y = 0x5678}, {{0x7FFF, {0x56, 0x78}}}},
        {"std 0x7FFF", {.a = 0x9A, .b = 0xBC}, {.ccr = "N"}, {}, {{0x7FFF, {0x9A, 0xBC}}}},
        {"std 0x1000", {.a = 0x12, .b = 0x34}, {}, {}, {{Data, {0x12, 0x34}}}},
        {"stx 0,y", {.x = 0x8001, .y = Data}, {.ccr = "N"}, {}, {{Data, {0x80, 0x01}}}},
        {"sty *0x10", {}, {.ccr = "Z"}, {{0x0010, {0xAA, 0xAA}}}, {{0x0010, {0x00, 0x00}}}},
        {"sts 0,x", {.x = Data}, {}, {}, {{Data, {0x3F, 0x00}}}},
        {"inx", {.x = 0xFFFF, .ccr = "NVC"}, {.x = 0, .ccr = "NZVC"}},
        {"dex", {.x = 1}, {.x = 0, .ccr = "Z"}},
        {"iny", {.ccr = "Z"}, {.y = 1, .ccr = ""}},
        {"dey", {}, {.y = 0xFFFF}},
    });
}

} // namespace
