// The fuzzy-logic instructions: membership grades, rule evaluation and the
// weighted average.

#include "tests/sim/cpu12_test_board.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t Definition = 0x1000;
constexpr uint16_t Grade = 0x1100;

// A trapezoid (point 1, point 2, slope 1, slope 2) and an input in A.
InstructionCase membership(uint8_t input, std::vector<uint8_t> trapezoid, uint8_t grade)
{
    return {"mem",
            {.a = input, .x = Definition, .y = Grade, .ccr = "NZ"},
            {.x = Definition + 4, .y = Grade + 1},
            {{Definition, trapezoid}, {Grade, {0xAA}}},
            {{Grade, {grade}}}};
}

TEST(Cpu12Fuzzy, MembershipGrades)
{
    runCases({
        membership(0x40, {0x20, 0x80, 0x04, 0x02}, 0x80),
        membership(0x30, {0x20, 0x80, 0x04, 0x02}, 0x40),
        membership(0x7F, {0x20, 0x80, 0x04, 0x02}, 0x02),
        membership(0x10, {0x20, 0x80, 0x04, 0x02}, 0x00),
        membership(0x81, {0x20, 0x80, 0x04, 0x02}, 0x00),
        membership(0x30, {0x20, 0x80, 0x00, 0x00}, 0xFF),
        membership(0x80, {0x00, 0xFF, 0x10, 0x10}, 0xFF),
        membership(0x20, {0x20, 0x20, 0x00, 0x00}, 0xFF),
    });
}

// Inputs at Y: 0x40, 0x80, 0x20; outputs at Y+0x10 and Y+0x11.
// Rule 1: in0 and in1 give out0. Rule 2: in2 gives out0 and out1.
constexpr uint16_t Rules = 0x1000;
constexpr uint16_t Fuzzy = 0x1100;

TEST(Cpu12Fuzzy, RuleEvaluation)
{
    std::vector<Bytes> inputs = {{Fuzzy, {0x40, 0x80, 0x20}}, {Fuzzy + 0x10, {0x00, 0x30}}};
    std::vector<Bytes> rules = inputs;
    rules.push_back({Rules, {0x00, 0x01, 0xFE, 0x10, 0xFE, 0x02, 0xFE, 0x10, 0x11, 0xFE, 0xFF}});
    std::vector<Bytes> wordRules = inputs;
    wordRules.push_back({Rules, {0x11, 0x00, 0x11, 0x01, 0xFF, 0xFE, 0x11, 0x10, 0xFF, 0xFE,
                                 0x11, 0x02, 0xFF, 0xFE, 0x11, 0x10, 0x11, 0x11, 0xFF, 0xFE, 0xFF, 0xFF}});
    wordRules.push_back({0x1200, {0x80, 0xFF}});
    runCases({
        {"rev", {.a = 0xFF, .x = Rules, .y = Fuzzy}, {.x = Rules + 11}, rules, {{Fuzzy + 0x10, {0x40, 0x30}}}},
        {"revw", {.a = 0xFF, .x = Rules, .y = 0x1200}, {.x = Rules + 22}, wordRules,
         {{Fuzzy + 0x10, {0x40, 0x30}}}},
        {"revw", {.a = 0xFF, .x = Rules, .y = 0x1200, .ccr = "C"}, {.x = Rules + 22, .y = 0x1202}, wordRules,
         {{Fuzzy + 0x10, {0x20, 0x30}}}},
    });
}

TEST(Cpu12Fuzzy, RuleListWithoutEndGoesOnInTheNextStep)
{
    static TestBoard board;
    resetTestBoard(board);
    loadProgram(board, assemble("rev"));
    board.cpu.pc = CodeAddress;
    board.cpu.x = 0x1000; // zeros everywhere: no end marker
    cpu12Step(board.cpu, board.bus);
    EXPECT_EQ(board.cpu.pc, CodeAddress);
    EXPECT_GT(board.cpu.x, 0x1000);
}

TEST(Cpu12Fuzzy, WeightedAverage)
{
    std::vector<Bytes> lists = {{0x1000, {10, 20, 30}}, {0x1100, {1, 2, 3}}};
    runCases({
        {"wav", {.b = 3, .x = 0x1000, .y = 0x1100, .ccr = "NC"}, {.a = 0, .b = 140, .x = 6, .y = 0, .ccr = "NZC"}, lists},
        {"wav\n ediv", {.b = 3, .x = 0x1000, .y = 0x1100}, {.a = 0, .b = 2, .x = 6, .y = 23}, lists},
        {"wav", {.b = 0, .x = 0x1000, .y = 0x1100}, {.x = 0, .y = 0, .ccr = "Z"}, lists},
        {"wav", {.b = 2, .x = 0x1000, .y = 0x1100}, {.a = 0xFC, .b = 0x02, .x = 0x1FE, .y = 0x01, .ccr = "Z"},
         {{0x1000, {0xFF, 0xFF}}, {0x1100, {0xFF, 0xFF}}}},
        // WAVR (0x3C, which the assembler does not name): the partial sums of
        // an interrupted WAV on the stack.
        {".byte 0x3C", {.b = 1, .x = 0x1000, .y = 0x1100}, {.a = 0x00, .b = 0x6E, .x = 5, .y = 0, .sp = StackTop + 6, .ccr = "Z"},
         {{StackTop, {0x00, 0x00, 0x00, 0x64, 0x00, 0x04}}, {0x1000, {10}}, {0x1100, {1}}}},
    });
}

} // namespace
