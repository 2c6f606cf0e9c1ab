// Multiplies, divides, EMACS, the MIN and MAX family, DAA, TBL and ETBL.

#include "tests/sim/cpu12_test_board.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t Data = 0x1000;

TEST(Cpu12Arithmetic, MultipliesAndDivides)
{
    runCases({
        {"mul", {.a = 0x10, .b = 0x10, .ccr = "C"}, {.a = 0x01, .b = 0x00, .ccr = ""}},
        {"mul", {.a = 0xFF, .b = 0xFF}, {.a = 0xFE, .b = 0x01}},
        {"mul", {.a = 0x0F, .b = 0x0F, .ccr = "NZV"}, {.a = 0x00, .b = 0xE1, .ccr = "NZVC"}},
        {"emul", {.a = 0x10, .b = 0x00, .y = 0x0010}, {.a = 0x00, .y = 0x0001}},
        {"emul", {.a = 0xFF, .b = 0xFF, .y = 0xFFFF, .ccr = "V"}, {.a = 0x00, .b = 0x01, .y = 0xFFFE, .ccr = "NV"}},
        {"emul", {.a = 0x80, .b = 0x00, .y = 0x0001}, {.y = 0, .ccr = "C"}},
        {"emuls", {.a = 0xFF, .b = 0xFF, .y = 0x0002}, {.a = 0xFF, .b = 0xFE, .y = 0xFFFF, .ccr = "NC"}},
        {"emuls", {.y = 0x1234, .ccr = "NC"}, {.y = 0, .ccr = "Z"}},
        {"ediv", {.x = 0x0010, .y = 0x0001}, {.y = 0x1000}},
        {"ediv", {.a = 0x80, .b = 0x01, .x = 1, .ccr = "ZVC"}, {.a = 0x00, .b = 0x00, .y = 0x8001, .ccr = "N"}},
        {"ediv", {.a = 0x00, .b = 0x07, .x = 3}, {.a = 0x00, .b = 0x01, .y = 0x0002}},
        {"ediv", {.a = 0x12, .x = 0x0010, .y = 0x0010}, {.ccr = "V"}},
        {"ediv", {.a = 0x12, .y = 0x0010}, {.ccr = "C"}},
        {"edivs", {.a = 0xFF, .b = 0xF9, .x = 2, .y = 0xFFFF}, {.a = 0xFF, .b = 0xFF, .y = 0xFFFD, .ccr = "N"}},
        {"edivs", {.a = 0x00, .b = 0x07, .x = 0xFFFE}, {.a = 0x00, .b = 0x01, .y = 0xFFFD, .ccr = "N"}},
        {"edivs", {.a = 0x80, .x = 1}, {.ccr = "V"}},
        {"edivs", {.a = 0x80, .x = 1, .y = 0xFFFF}, {.a = 0x00, .y = 0x8000, .ccr = "N"}},
        {"edivs", {.a = 0x01}, {.ccr = "C"}},
        {"idiv", {.a = 0x00, .b = 100, .x = 7, .ccr = "NVC"}, {.b = 2, .x = 14, .ccr = "N"}},
        {"idiv", {.b = 5, .x = 7}, {.x = 0, .ccr = "Z"}},
        {"idiv", {.b = 5}, {.x = 0xFFFF, .ccr = "C"}},
        {"idivs", {.a = 0xFF, .b = 0x9C, .x = 7}, {.a = 0xFF, .b = 0xFE, .x = 0xFFF2, .ccr = "N"}},
        {"idivs", {.a = 0x80, .x = 0xFFFF}, {.ccr = "V"}},
        {"idivs", {.a = 0x80}, {.ccr = "C"}},
        {"fdiv", {.a = 0x40, .x = 0x8000}, {.a = 0x00, .x = 0x8000}},
        {"fdiv", {.b = 1, .x = 3, .ccr = "N"}, {.b = 1, .x = 0x5555, .ccr = "N"}},
        {"fdiv", {.a = 0x80, .x = 0x8000}, {.x = 0xFFFF, .ccr = "V"}},
        {"fdiv", {.b = 1}, {.x = 0xFFFF, .ccr = "VC"}},
    });
}

TEST(Cpu12Arithmetic, MultiplyAndAccumulate)
{
    Registers operands = {.x = 0x2000, .y = 0x2002};
    runCases({
        {"emacs 0x1000", operands, {.ccr = "C"}, {{0x2000, {0x00, 0x03, 0xFF, 0xFE}}, {Data, {0, 0, 0, 10}}},
         {{Data, {0, 0, 0, 4}}}},
        {"emacs 0x1000", operands, {.ccr = "NV"}, {{0x2000, {0x00, 0x01, 0x00, 0x01}}, {Data, {0x7F, 0xFF, 0xFF, 0xFF}}},
         {{Data, {0x80, 0x00, 0x00, 0x00}}}},
        {"emacs 0x1000", operands, {.ccr = "Z"}, {{0x2000, {0x00, 0x00, 0x12, 0x34}}}, {{Data, {0, 0, 0, 0}}}},
        {"emacs 0x1000", operands, {.ccr = ""}, {{0x2000, {0x80, 0x00, 0x80, 0x00}}, {Data, {0, 0, 0, 1}}},
         {{Data, {0x40, 0x00, 0x00, 0x01}}}},
    });
}

TEST(Cpu12Arithmetic, MinimumAndMaximum)
{
    Registers at = {.x = Data};
    auto with = [&](uint8_t a, uint8_t b) {
        Registers r = at;
        r.a = a;
        r.b = b;
        return r;
    };
    runCases({
        {"maxa 0,x", with(0x10, 0), {.a = 0x20, .ccr = "NC"}, {{Data, {0x20}}}},
        {"mina 0,x", with(0x10, 0), {.ccr = "NC"}, {{Data, {0x20}}}},
        {"maxa 0,x", with(0x80, 0), {.ccr = "V"}, {{Data, {0x7F}}}},
        {"mina 0,x", with(0x80, 0), {.a = 0x7F, .ccr = "V"}, {{Data, {0x7F}}}},
        {"mina 0,x", with(0x20, 0), {.ccr = "Z"}, {{Data, {0x20}}}},
        {"maxm 0,x", with(0x30, 0), {}, {{Data, {0x20}}}, {{Data, {0x30}}}},
        {"minm 0,x", with(0x30, 0), {}, {{Data, {0x20}}}, {{Data, {0x20}}}},
        {"minm 0,x", with(0x10, 0), {.ccr = "NC"}, {{Data, {0x20}}}, {{Data, {0x10}}}},
        {"emaxd 0,x", with(0x10, 0), {.a = 0x20, .ccr = "NC"}, {{Data, {0x20, 0x00}}}},
        {"emind 0,x", with(0x10, 0), {.ccr = "NC"}, {{Data, {0x20, 0x00}}}},
        {"emind 2,x", with(0x90, 0x01), {.a = 0x10, .b = 0x00, .ccr = "N"}, {{Data + 2, {0x10, 0x00}}}},
        {"emaxm 0,x", with(0x30, 0), {}, {{Data, {0x20, 0x00}}}, {{Data, {0x30, 0x00}}}},
        {"eminm 0,x", with(0x10, 0x01), {.ccr = "NC"}, {{Data, {0x20, 0x00}}}, {{Data, {0x10, 0x01}}}},
    });
}

// DAA after the addition it corrects.
TEST(Cpu12Arithmetic, DecimalAdjust)
{
    runCases({
        {"adda #0x28\n daa", {.a = 0x19}, {.a = 0x47, .ccr = "H"}},
        {"adda #0x01\n daa", {.a = 0x99}, {.a = 0x00, .ccr = "ZC"}},
        {"adda #0x50\n daa", {.a = 0x50}, {.a = 0x00, .ccr = "ZVC"}},
        {"adda #0x08\n daa", {.a = 0x08}, {.a = 0x16, .ccr = "H"}},
        {"adda #0x99\n daa", {.a = 0x99}, {.a = 0x98, .ccr = "HNVC"}},
        {"adda #0x12\n daa", {.a = 0x34}, {.a = 0x46}},
        {"adca #0x00\n daa", {.a = 0x09, .ccr = "C"}, {.a = 0x10, .ccr = ""}},
        {"aba\n daa", {.a = 0x45, .b = 0x55}, {.a = 0x00, .ccr = "ZVC"}},
    });
}

TEST(Cpu12Arithmetic, TableLookups)
{
    Registers table = {.x = Data};
    auto fraction = [&](uint8_t b) {
        Registers r = table;
        r.b = b;
        return r;
    };
    runCases({
        {"tbl 0,x", fraction(0x80), {.a = 0x18}, {{Data, {0x10, 0x20}}}},
        {"tbl 0,x", fraction(0x00), {.a = 0x10}, {{Data, {0x10, 0x20}}}},
        {"tbl 0,x", fraction(0x80), {.a = 0x18}, {{Data, {0x20, 0x10}}}},
        {"tbl 0,x", fraction(0xFF), {.a = 0xFE, .ccr = "N"}, {{Data, {0x00, 0xFF}}}},
        {"tbl 0,x", fraction(0x80), {.a = 0x01, .ccr = "C"}, {{Data, {0x00, 0x03}}}},
        {"tbl 1,x+", fraction(0x40), {.a = 0x00, .x = Data + 1, .ccr = "Z"}, {{Data, {0x00, 0x00}}}},
        {"etbl 0,x", fraction(0x40), {.a = 0x14, .b = 0x00}, {{Data, {0x10, 0x00, 0x20, 0x00}}}},
        {"etbl 0,x", fraction(0x80), {.a = 0x00, .b = 0x00, .ccr = "ZC"}, {{Data, {0x00, 0x00, 0x00, 0x01}}}},
        {"etbl 2,x", fraction(0xC0), {.a = 0x7F, .b = 0xFF, .ccr = "C"}, {{Data + 2, {0xFF, 0xFF, 0x55, 0x55}}}},
    });
}

} // namespace
