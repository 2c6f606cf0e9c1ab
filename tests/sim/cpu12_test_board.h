#pragma once
// A small board for the CPU12 core's tests: 64 KiB of RAM with the window
// 0x8000-0xBFFF showing one of four 16 KiB pages by the page register at
// 0x0030, programs assembled with m68hc11-as, and tables of instruction
// cases run against it. The assembler takes the direct mode only when the
// address is written with a star (*0x20); 0x20 alone is extended.

#include "sim/cpu12/cpu12.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

constexpr uint16_t CodeAddress = 0x4000;
constexpr uint16_t WindowAddress = 0x8000;
constexpr int PageCount = 4;
constexpr uint16_t PageSize = 0x4000;
constexpr uint16_t StackTop = 0x3F00;

struct TestBoard {
    uint8_t ram[0x10000];
    uint8_t pages[PageCount][PageSize]; // selected by the page register's low two bits
    Cpu12Bus bus;
    Cpu12 cpu;
};

// RAM cleared, every block direct but the register block and the window,
// which go through the slow callbacks; the CPU reset with SP at StackTop and
// CCR clear.
void resetTestBoard(TestBoard& board);

struct Program {
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> chunks; // from the S-records
    std::map<std::string, uint16_t> symbols;
};

// Assembles with m68hc11-as -m68hc12 and links the text at `origin`; fails
// the test with the assembler's messages if that does not work.
Program assemble(const std::string& source, uint16_t origin = CodeAddress);
void loadProgram(TestBoard& board, const Program& program);

// m68hc11-objdump's reading of raw code at offset 0: where each instruction
// starts and its mnemonic.
struct Disassembled {
    int offset;
    std::string mnemonic;
};
std::vector<Disassembled> disassemble(const std::vector<uint8_t>& code);
void loadPage(TestBoard& board, int page, const Program& program);

// Steps until BGND; false if it takes more than `maxSteps` steps.
bool runToBackground(TestBoard& board, int maxSteps = 100000);

// The CCR as letters of "SXHINZVC", e.g. "NC".
uint8_t flags(const char* letters);

struct Registers {
    uint8_t a = 0;
    uint8_t b = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t sp = StackTop;
    const char* ccr = "";
};

// What a case changes; what it leaves out must stay as it was.
struct Changes {
    std::optional<uint8_t> a = {};
    std::optional<uint8_t> b = {};
    std::optional<uint16_t> x = {};
    std::optional<uint16_t> y = {};
    std::optional<uint16_t> sp = {};
    const char* ccr = nullptr;
};

struct Bytes {
    uint16_t address;
    std::vector<uint8_t> values;
};

// One instruction (or a few) assembled at its own label and ended by BGND:
// the registers and memory before, what changes, and the memory after.
struct InstructionCase {
    std::string source;
    Registers before;
    Changes after;
    std::vector<Bytes> memoryBefore = {};
    std::vector<Bytes> memoryAfter = {};
};

// Assembles the whole table in one go and checks every case.
void runCases(const std::vector<InstructionCase>& cases);
