#pragma once
// A byte-at-a-time CPU12 decoder: fed one byte of code per call, it says after
// each byte whether the instruction needs more, and builds one line of text.

#include <cstdint>

enum class OperandStep : uint8_t {
    NoOperand,
    LastByte,
    TwoBytesLeft,
    ThreeBytesLeft,
    FourBytesLeft,
    ImmediateHigh,
    BranchOffset,
    IndexedPostbyte,
    XOffsetHigh,
    XOffsetLow,
    YOffsetHigh,
    YOffsetLow,
    LoopPostbyte,
    NegativeLoopOffset,
    TransferPostbyte,
    Page2Opcode,
    MoveIdxIdx,
    MoveImm8Idx,
    MoveImm16Idx,
    MoveExtIdx,
    MoveIdxExt,
    MoveImmExt,
    MoveExtExt,
    EmacsOperand,
};

constexpr int InstructionTextSize = 100;
constexpr int MaxInstructionLength = 6;

struct InstructionDecoder {
    OperandStep operandStep;
    char instructionText[InstructionTextSize];
    uint8_t instructionBytes[MaxInstructionLength];
    int instructionLength;
    // further fields of the walker may follow
};

// Feeds one byte. `continuing` is 0 for the first byte of an instruction and
// non-zero for every further byte. Returns 1 while the instruction needs more
// bytes, 0 when it is complete.
int decodeByte(InstructionDecoder& decoder, uint8_t byte, int continuing);

// Puts a decoder back to its start state: no instruction, empty text.
void resetInstructionDecoder(InstructionDecoder& decoder);
