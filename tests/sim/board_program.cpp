#include "tests/sim/board_program.h"

#include <cstdio>
#include <sstream>

#include "sim/board/srecord_image.h"

namespace {
constexpr uint16_t VectorsStart = 0xF7D4;
constexpr uint64_t SliceCyclesOfTests = 1000;

const char* const BoardScript = "MEMORY { text (rx) : ORIGIN = 0x4000, LENGTH = 0x4000\n"
                                "         vectors (r) : ORIGIN = 0xF7D4, LENGTH = 0x2C }\n"
                                "SECTIONS { .text : { *(.text) } > text\n"
                                "           .vectors : { *(.vectors) } > vectors }\n";
} // namespace

const char* const ConsoleProgramSource = "start:\tlds #0x3F00\n"
                                         "\tmovb #0, 0x00D0\n"
                                         "\tmovb #81, 0x00D1\n"
                                         "\tmovb #0x08, 0x00D3\n"
                                         "\tldx #text\n"
                                         "next:\tldaa 1,x+\n"
                                         "\tbeq done\n"
                                         "empty:\tbrclr 0x00D4, #0x80, empty\n"
                                         "\tstaa 0x00D7\n"
                                         "\tbra next\n"
                                         "done:\tmovb #0x2C, 0x00D3\n"
                                         "\tcli\n"
                                         "idle:\twai\n"
                                         "\tbra idle\n"
                                         "echo:\tldaa 0x00D4\n"
                                         "\tldaa 0x00D7\n"
                                         "\tstaa 0x00D7\n"
                                         "\trti\n"
                                         "text:\t.asciz \"hello\"\n"
                                         "\t.section .vectors\n"
                                         "\t.org 0x0\n"
                                         "\t.word echo\n"
                                         "\t.org 0x2A\n"
                                         "\t.word start\n";

std::string vectorTable(const std::vector<std::pair<uint16_t, std::string>>& vectors)
{
    std::string text = "\t.section .vectors\n";
    char line[64];
    for (const auto& [address, label] : vectors) {
        std::snprintf(line, sizeof line, "\t.org 0x%X\n\t.word %s\n", address - VectorsStart, label.c_str());
        text += line;
    }
    return text;
}

BoardProgram::BoardProgram(const std::string& source) : program_({{"board.s", source + "\n"}}, BoardScript)
{
    log_ = program_.log();
    if (!program_.built()) return;
    const std::string folder = quoted(program_.folder());
    int status = 0;
    log_ += runTool("cd " + folder + " && m68hc11-objcopy -O srec program.elf program.s19 2>&1", &status);
    const std::string symbols = runTool("m68hc11-nm " + quoted(program_.elf()));
    std::istringstream lines(symbols);
    std::string value, kind, name;
    while (lines >> value >> kind >> name) symbols_[name] = static_cast<uint16_t>(std::stoul(value, nullptr, 16));
    built_ = status == 0;
}

std::unique_ptr<Board> runningBoard(const BoardProgram& program, uint32_t oscillatorHz)
{
    auto board = std::make_unique<Board>();
    powerOnBoard(*board, oscillatorHz);
    char message[256];
    if (!programSRecordImage(board->memory, program.srecords().c_str(), message, sizeof message)) return nullptr;
    resetBoard(*board);
    board->monitor.running = true;
    return board;
}

uint64_t simulatedNanoseconds(const Board& board)
{
    return nanosecondsAt(board.memory.peripherals.clock, board.cpu.cycles);
}

void runFor(Board& board, uint64_t nanoseconds)
{
    const uint64_t end = simulatedNanoseconds(board) + nanoseconds;
    while (board.monitor.running && simulatedNanoseconds(board) < end) monitorRunSlice(board, SliceCyclesOfTests);
}

bool runUntilByte(Board& board, uint16_t address, uint8_t value, uint64_t nanoseconds)
{
    const uint64_t end = simulatedNanoseconds(board) + nanoseconds;
    while (board.monitor.running && simulatedNanoseconds(board) < end) {
        if (readMemory(board.memory, address) == value) return true;
        monitorRunSlice(board, SliceCyclesOfTests);
    }
    return readMemory(board.memory, address) == value;
}

uint16_t wordAt(const Board& board, uint16_t address)
{
    return static_cast<uint16_t>(readMemory(board.memory, address) << 8 |
                                 readMemory(board.memory, static_cast<uint16_t>(address + 1)));
}
