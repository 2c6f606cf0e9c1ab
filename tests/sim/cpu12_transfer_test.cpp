// TFR, EXG and SEX over the register codes, the temporaries included.

#include "tests/sim/cpu12_test_board.h"

#include <gtest/gtest.h>

namespace {

// Registers that a row leaves out start at their defaults and must keep their values, so each row
// also checks that the source of a transfer survives.
TEST(Cpu12Transfer, TransfersAndExchanges)
{
    // A and B together are D = 0x1234, so a transfer from D to A takes the low byte, 0x34.
    Registers ab = {.a = 0x12, .b = 0x34};
    // An 8-bit source is sign-extended into a 16-bit register: 0x81 becomes 0xFF81, and the CCR
    // "SN", 0x88, becomes 0xFF88. The other way the low byte is taken. Writing 0xFF to the CCR
    // sets all flags but X, which stays clear. In exg y,ccr the low byte 0x01 leaves only C set,
    // and Y receives 0xFF08.
    runCases({
        {"tfr a,b", {.a = 0x81}, {.b = 0x81}},
        {"tfr b,a", {.b = 0x81, .ccr = "Z"}, {.a = 0x81}},
        {"tfr a,x", {.a = 0x81}, {.x = 0xFF81}},
        {"sex b,d", {.a = 0x55, .b = 0x7F}, {.a = 0x00}},
        {"sex a,y", {.a = 0x80}, {.y = 0xFF80}},
        {"tfr ccr,a", {.ccr = "NZ"}, {.a = 0x0C}},
        {"tfr ccr,sp", {.ccr = "SN"}, {.sp = 0xFF88}},
        {"tfr d,x", ab, {.x = 0x1234}},
        {"tfr x,a", {.x = 0x1234}, {.a = 0x34}},
        {"tfr d,a", ab, {.a = 0x34}},
        {"tfr sp,y", {}, {.y = StackTop}},
        {"tfr x,ccr", {.x = 0x00FF}, {.ccr = "SHINZVC"}},
        {"exg a,b", {.a = 1, .b = 2}, {.a = 2, .b = 1}},
        {"exg x,y", {.x = 1, .y = 2}, {.x = 2, .y = 1}},
        {"exg d,x", {.a = 0x12, .b = 0x34, .x = 0x5678}, {.a = 0x56, .b = 0x78, .x = 0x1234}},
        {"exg y,sp", {.y = 0x2000}, {.y = StackTop, .sp = 0x2000}},
        {"exg b,ccr", {.b = 0xFF, .ccr = "C"}, {.b = 0x01, .ccr = "SHINZVC"}},
        // Unequal sizes: $00 or $FF above the 8-bit register's value.
        {"exg a,x", {.a = 0x12, .x = 0x5678}, {.a = 0x78, .x = 0x0012}},
        {"exg x,a", {.a = 0x12, .x = 0x5678}, {.a = 0x78, .x = 0x0012}},
        {"exg x,b", {.b = 0x12, .x = 0x5678}, {.b = 0x78, .x = 0xFF12}},
        {"exg y,ccr", {.y = 0x5601, .ccr = "N"}, {.y = 0xFF08, .ccr = "C"}},
        {"exg a,d", ab, {.a = 0x00, .b = 0x12}},
        {"exg d,a", ab, {.a = 0x34, .b = 0x12}},
        {"exg d,b", ab, {.a = 0xFF, .b = 0x34}},
        // TMP2 as the destination, TMP3 as the source.
        {".byte 0xB7, 0x53, 0xB7, 0xE3", {.x = 0x1234, .y = 0x0BAD}, {.y = 0x1234}},
        {".byte 0xB7, 0xD3, 0xB7, 0x36", {.x = 0x1234}, {.x = 0x0000, .y = 0x0000}},
    });
}

} // namespace
