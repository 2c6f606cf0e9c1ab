#pragma once
// A program for the simulated board, built at test time: its code at
// 0x4000 and its vectors from 0xF7D4 to the reset vector at 0xF7FE, as
// S-records made by m68hc11-objcopy; and the board of the process itself
// with it programmed, run for a simulated time.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/board/monitor.h"
#include "tests/support/cpu12_program.h"

// SCI1 at 9600 baud on the 12.5 MHz bus (SBR 81, 9645 baud): "hello" sent,
// then every byte that comes echoed by the receive interrupt.
extern const char* const ConsoleProgramSource;

// The vectors' section for a source: (vector address, label) in rising order.
std::string vectorTable(const std::vector<std::pair<uint16_t, std::string>>& vectors);

class BoardProgram {
public:
    // `source` ends with its vectorTable.
    explicit BoardProgram(const std::string& source);
    bool built() const { return built_; }
    const std::string& log() const { return log_; }
    std::string srecords() const { return (program_.folder() / "program.s19").string(); }
    std::string elf() const { return program_.elf().string(); }
    uint16_t at(const std::string& label) const { return symbols_.at(label); }

private:
    Cpu12Program program_;
    bool built_ = false;
    std::string log_;
    std::map<std::string, uint16_t> symbols_;
};

// A board in this process, powered on with `program` in flash, reset and
// running from its reset vector.
std::unique_ptr<Board> runningBoard(const BoardProgram& program, uint32_t oscillatorHz = DefaultOscillatorHz);
uint64_t simulatedNanoseconds(const Board& board);
// Runs in short slices for `nanoseconds` of simulated time, or until the
// program stops.
void runFor(Board& board, uint64_t nanoseconds);
// Runs until the RAM byte at `address` is `value`, at most `nanoseconds`.
bool runUntilByte(Board& board, uint16_t address, uint8_t value, uint64_t nanoseconds);
uint16_t wordAt(const Board& board, uint16_t address);
