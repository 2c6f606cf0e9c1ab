#pragma once
// A byte-at-a-time CPU12 decoder: fed one byte of code per call, it says after
// each byte whether the instruction needs more, fills the instruction's record
// and keeps its text.

#include <cstdint>

#include "decoder/instruction.h"

constexpr int InstructionTextSize = 100;

struct InstructionDecoder {
    // The record as printed, refreshed after every byte; callers append to
    // it once the instruction is complete.
    char instructionText[InstructionTextSize];
    uint8_t instructionBytes[MaxInstructionLength];
    int instructionLength;
    Instruction instruction;
    // The slot of the mode's operands whose operand takes the next byte.
    int slot;
};

// Feeds one byte. `continuing` is 0 for the first byte of an instruction and
// non-zero for every further byte. Returns 1 while the instruction needs more
// bytes, 0 when it is complete. A further byte that no operand takes is kept
// with the instruction, which stays complete.
int decodeByte(InstructionDecoder& decoder, uint8_t byte, int continuing);

// Puts a decoder back to its start state: no instruction, empty text.
void resetInstructionDecoder(InstructionDecoder& decoder);

// The instruction at the start of `bytes`, of which `available` are there;
// incomplete if it needs more.
Instruction decodeInstruction(const uint8_t* bytes, int available);
