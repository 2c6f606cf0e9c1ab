// Branches, loop primitives, subroutines, the stack and the exceptions.

#include "tests/sim/cpu12_test_board.h"

#include <gtest/gtest.h>

namespace {

struct BranchCase {
    const char* mnemonic;
    const char* ccr;
    bool taken;
};

// Every condition, short and long: X counts the fall-through.
TEST(Cpu12Flow, Branches)
{
    const BranchCase branches[] = {
        {"bra", "", true},    {"brn", "NZVC", false}, {"bhi", "", true},    {"bhi", "C", false},
        {"bhi", "Z", false},  {"bls", "Z", true},     {"bls", "C", true},   {"bls", "", false},
        {"bcc", "", true},    {"bcc", "C", false},    {"bcs", "C", true},   {"bcs", "NZV", false},
        {"bne", "", true},    {"bne", "Z", false},    {"beq", "Z", true},   {"beq", "", false},
        {"bvc", "V", false},  {"bvc", "NZC", true},   {"bvs", "V", true},   {"bvs", "", false},
        {"bpl", "N", false},  {"bpl", "ZVC", true},   {"bmi", "N", true},   {"bmi", "", false},
        {"bge", "NV", true},  {"bge", "N", false},    {"bge", "V", false},  {"blt", "N", true},
        {"blt", "NV", false}, {"blt", "", false},     {"bgt", "", true},    {"bgt", "Z", false},
        {"bgt", "N", false},  {"bgt", "NV", true},    {"ble", "Z", true},   {"ble", "V", true},
        {"ble", "", false},   {"ble", "NV", false},
    };
    std::vector<InstructionCase> cases;
    for (const BranchCase& branch : branches)
        for (const char* prefix : {"", "l"}) {
            std::string source = std::string(prefix) + branch.mnemonic + " 1f\n leax 1,x\n1:";
            cases.push_back({source, {.ccr = branch.ccr}, {.x = uint16_t(branch.taken ? 0 : 1)}});
        }
    runCases(cases);
}

TEST(Cpu12Flow, LoopPrimitives)
{
    const char* countX = " 1f\n leax 1,x\n1:";
    const char* countY = " 1f\n leay 1,y\n1:";
    auto loop = [](const char* head, const char* tail) { return std::string(head) + tail; };
    runCases({
        {loop("dbne a,", countX), {.a = 2}, {.a = 1}},
        {loop("dbne a,", countX), {.a = 1}, {.a = 0, .x = 1}},
        {loop("dbeq b,", countX), {.b = 1}, {.b = 0}},
        {loop("dbeq b,", countX), {.b = 0}, {.b = 0xFF, .x = 1}},
        {loop("dbne d,", countX), {}, {.a = 0xFF, .b = 0xFF}},
        {loop("dbne d,", countX), {.a = 0x01, .b = 0x00}, {.a = 0x00, .b = 0xFF}},
        {loop("dbeq x,", countY), {.x = 1}, {.x = 0}},
        {loop("dbne sp,", countX), {}, {.sp = StackTop - 1}},
        {loop("ibne a,", countX), {.a = 0xFF}, {.a = 0x00, .x = 1}},
        {loop("ibeq y,", countX), {.y = 0xFFFF}, {.y = 0}},
        {loop("ibne x,", countY), {}, {.x = 1}},
        {loop("ibeq b,", countX), {.b = 0x7F}, {.b = 0x80, .x = 1}},
        {loop("tbeq d,", countX), {}, {}},
        {loop("tbeq a,", countX), {.a = 0x80}, {.x = 1}},
        {loop("tbne b,", countX), {}, {.x = 1}},
        {loop("tbne sp,", countX), {}, {}},
        {loop("tbeq y,", countX), {.y = 0x0100}, {.x = 1}},
        {"ldab #3\n1: leax 1,x\n dbne b,1b", {}, {.b = 0, .x = 3}},
        {"ldy #300\n1: leax 1,x\n nop\n dbne y,1b", {}, {.x = 300, .y = 0}},
    });
}

// A handler in RAM at 0x3000 for SWI, TRAP and the undefined opcodes: it
// keeps its CCR at 0x1000 and returns.
constexpr uint16_t Handler = 0x3000;
const std::vector<Bytes> handlerAt(uint16_t vector)
{
    return {{vector, {Handler >> 8, Handler & 0xFF}},
            {Handler, {0xB7, 0x21, 0x7B, 0x10, 0x00, 0x0B}}}; // tfr ccr,b; stab $1000; rti
}

TEST(Cpu12Flow, SubroutinesStackAndExceptions)
{
    Registers full = {.a = 0x11, .b = 0x22, .x = 0x3344, .y = 0x5566, .ccr = "NC"};
    std::vector<Bytes> frame = {{StackTop - 9, {0x09, 0x22, 0x11, 0x33, 0x44, 0x55, 0x66}}};
    runCases({
        {"psha", {.a = 0x12}, {.sp = StackTop - 1}, {}, {{StackTop - 1, {0x12}}}},
        {"pshb", {.b = 0x13}, {.sp = StackTop - 1}, {}, {{StackTop - 1, {0x13}}}},
        {"pshd", {.a = 0x12, .b = 0x34}, {.sp = StackTop - 2}, {}, {{StackTop - 2, {0x12, 0x34}}}},
        {"pshx", {.x = 0xABCD}, {.sp = StackTop - 2}, {}, {{StackTop - 2, {0xAB, 0xCD}}}},
        {"pshy", {.y = 0x0102}, {.sp = StackTop - 2}, {}, {{StackTop - 2, {0x01, 0x02}}}},
        {"pshc", {.ccr = "NC"}, {.sp = StackTop - 1}, {}, {{StackTop - 1, {0x09}}}},
        {"pula", {}, {.a = 0x77, .sp = StackTop + 1}, {{StackTop, {0x77}}}},
        {"pulb", {}, {.b = 0x78, .sp = StackTop + 1}, {{StackTop, {0x78}}}},
        {"puld", {}, {.a = 0x12, .b = 0x34, .sp = StackTop + 2}, {{StackTop, {0x12, 0x34}}}},
        {"pulx", {}, {.x = 0x5678, .sp = StackTop + 2}, {{StackTop, {0x56, 0x78}}}},
        {"puly", {}, {.y = 0x9ABC, .sp = StackTop + 2}, {{StackTop, {0x9A, 0xBC}}}},
        {"bsr 1f\n leax 1,x\n bra 2f\n1: leay 1,y\n rts\n2:", {}, {.x = 1, .y = 1}},
        {"jsr 1f\n leax 1,x\n bra 2f\n1: leay 1,y\n rts\n2:", {}, {.x = 1, .y = 1}},
        {"jsr *0x20\n leax 1,x", {}, {.x = 1, .y = 1}, {{0x0020, {0x19, 0x41, 0x3D}}}}, // leay 1,y; rts
        {"ldx #1f\n jsr 0,x\n ldx #0\n bra 2f\n1: leay 1,y\n rts\n2:", {}, {.y = 1, .ccr = "Z"}},
        {"ldd #1f\n pshd\n jsr [0,sp]\n puld\n ldd #0\n bra 2f\n1: leay 2,y\n rts\n2:", {}, {.y = 2, .ccr = "Z"}},
        {"jmp 1f\n leax 1,x\n1:", {}, {}},
        // RTI from a frame built by hand: X cannot come back set.
        {"ldd #1f\n pshd\n movw #0x0506, 2,-sp\n movw #0x0304, 2,-sp\n"
         " movb #0x01, 1,-sp\n movb #0x02, 1,-sp\n movb #0xFF, 1,-sp\n rti\n1:",
         {}, {.a = 0x01, .b = 0x02, .x = 0x0304, .y = 0x0506, .ccr = "SHINZVC"}},
        {"ldd #1f\n pshd\n jmp [0,sp]\n leax 1,x\n1: puld\n ldd #0", {}, {.ccr = "Z"}},
        {"ldd #0\n jmp [d,pc]\n .word 1f\n leax 1,x\n1: ldd #0", {}, {.ccr = "Z"}},
        // The frame of SWI, TRAP and an undefined page-2 opcode: CCR, B, A,
        // X, Y, return address; the handler runs with I set.
        {"swi\n leax 1,x", full, {.x = 0x3345}, handlerAt(SwiVector),
         {{0x1000, {0x19}}, frame[0]}},
        {"trap #0x30\n leax 1,x", full, {.x = 0x3345}, handlerAt(TrapVector),
         {{0x1000, {0x19}}, frame[0]}},
        {"trap #0xFF", full, {}, handlerAt(TrapVector), {{0x1000, {0x19}}}},
        {".byte 0x18, 0x40", full, {}, handlerAt(TrapVector), {{0x1000, {0x19}}}},
        {".byte 0x18, 0x39", full, {}, handlerAt(TrapVector), {{0x1000, {0x19}}}},
    });
}

// CALL and RTC through the page register: the frame is the return address
// and then the old page. Each page has three entries: 0x8000 notes the page
// register at 0x2000; 0x8008 adds the page's own byte at 0x8030 to 0x2001;
// 0x8018 calls 0x8008 in page 0x3F and then notes the page register at
// 0x2002.
TEST(Cpu12Flow, CallAndReturnAcrossPages)
{
    static TestBoard board;
    resetTestBoard(board);
    loadProgram(board, assemble("movb #0x3E, 0x30\n"
                                " call 0x8008, 0x3D\n"
                                " ldx #record\n"
                                " call [0,x]\n"
                                " ldd #3\n"
                                " call [d,x]\n"
                                " ldx #0x8000\n"
                                " call 8,x, 0x3E\n"
                                " call 0x18,x, 0x3D\n"
                                " call 0,x, 0x3C\n"
                                " ldaa 0x2001\n"
                                " ldab 0x30\n"
                                " bgnd\n"
                                "record: .word 0x8008\n"
                                " .byte 0x3F\n"
                                " .word 0x8008\n"
                                " .byte 0x3C\n"));
    for (int page = 0; page < PageCount; ++page)
        loadPage(board, page,
                 assemble(" ldaa 0x30\n staa 0x2000\n rtc\n"
                          " .org 0x08\n ldab 0x8030\n addb 0x2001\n stab 0x2001\n rtc\n"
                          " .org 0x18\n call 0x8008, 0x3F\n ldab 0x30\n stab 0x2002\n rtc\n"
                          " .org 0x30\n .byte " + std::to_string(1 << page) + "\n",
                          WindowAddress));
    board.cpu.pc = CodeAddress;
    ASSERT_TRUE(runToBackground(board));
    EXPECT_EQ(board.ram[0x2000], 0x3C);
    EXPECT_EQ(board.ram[0x2001], 2 + 8 + 1 + 4 + 8);
    EXPECT_EQ(board.ram[0x2002], 0x3D) << "RTC gave back the calling page";
    EXPECT_EQ(board.cpu.a, 2 + 8 + 1 + 4 + 8);
    EXPECT_EQ(board.cpu.b, 0x3E);
    EXPECT_EQ(board.cpu.sp, StackTop);
    EXPECT_EQ(board.ram[StackTop - 3], 0x3E) << "the page stacked below the return address";
}

TEST(Cpu12Flow, WaitStopAndBackground)
{
    static TestBoard board;
    resetTestBoard(board);
    loadProgram(board, assemble("wai\n stop\n bgnd\n nop"));
    board.cpu.pc = CodeAddress;
    EXPECT_EQ(cpu12Step(board.cpu, board.bus), Cpu12Event::None);
    EXPECT_TRUE(board.cpu.waiting);
    EXPECT_EQ(board.cpu.sp, StackTop - 9);
    EXPECT_EQ(board.ram[StackTop - 2] << 8 | board.ram[StackTop - 1], CodeAddress + 1);
    EXPECT_EQ(cpu12Step(board.cpu, board.bus), Cpu12Event::None);
    EXPECT_EQ(board.cpu.pc, CodeAddress + 1) << "nothing runs while waiting";

    board.cpu.waiting = false;
    board.cpu.ccr = CcrS;
    cpu12Step(board.cpu, board.bus);
    EXPECT_FALSE(board.cpu.stopped) << "STOP is disabled while S is set";
    EXPECT_EQ(board.cpu.pc, CodeAddress + 3);
    board.cpu.pc = CodeAddress + 1;
    board.cpu.ccr = 0;
    cpu12Step(board.cpu, board.bus);
    EXPECT_TRUE(board.cpu.stopped);
    EXPECT_EQ(board.cpu.sp, StackTop - 18);

    board.cpu.stopped = false;
    EXPECT_EQ(cpu12Step(board.cpu, board.bus), Cpu12Event::Background);
    EXPECT_EQ(board.cpu.pc, CodeAddress + 4);
}

TEST(Cpu12Flow, ResetTakesTheResetVector)
{
    static TestBoard board;
    resetTestBoard(board);
    board.ram[0xFFFE] = 0xF8;
    board.ram[0xFFFF] = 0x12;
    board.cpu.x = 0x1234;
    board.cpu.waiting = true;
    cpu12Reset(board.cpu, board.bus);
    EXPECT_EQ(board.cpu.pc, 0xF812);
    EXPECT_EQ(board.cpu.ccr, 0xD0);
    EXPECT_EQ(board.cpu.x, 0);
    EXPECT_FALSE(board.cpu.waiting);
}

} // namespace
