#pragma once
// A byte-at-a-time CPU12 decoder: fed one byte of code per call, it says after
// each byte whether the instruction needs more, and builds one line of text.

#include <cstdint>

// The step that takes the next byte of an instruction.
enum class OperandStep : uint8_t {
    NoOperand,
    // Each prints its byte in hexadecimal; LastByte to FourBytesLeft count
    // down, separated by blanks ("12 34 01"), ImmediateHigh joins its byte to
    // the next ("1234").
    LastByte,
    TwoBytesLeft,
    ThreeBytesLeft,
    FourBytesLeft,
    ImmediateHigh,
    BranchOffset,
    IndexedPostbyte,
    // CALL's postbyte: the indirect forms fetch the page with the address, so
    // no page byte follows them.
    CallPostbyte,
    // The offset bytes that an indexed postbyte asks for, and the low byte of
    // a loop primitive's negative offset; `offsetSuffix` follows the last one.
    // NegativeOffset prints the magnitude of a negative 9-bit offset.
    OffsetHigh,
    OffsetLow,
    NegativeOffset,
    LoopPostbyte,
    TransferPostbyte,
    Page2Opcode,
    // Indexed postbytes of the instructions that allow no offset bytes (MOVB,
    // MOVW, TBL, ETBL). A move's destination postbyte comes before its source
    // in the encoding but is printed after it.
    ShortIndexedPostbyte,
    ShortIndexedDestination,
};

constexpr int InstructionTextSize = 100;
constexpr int MaxInstructionLength = 6;

struct InstructionDecoder {
    OperandStep operandStep;
    char instructionText[InstructionTextSize];
    uint8_t instructionBytes[MaxInstructionLength];
    int instructionLength;
    // The operand that follows once the current one is complete, and the text
    // put between them; NoOperand when the current one is the last.
    OperandStep followingStep;
    const char* followingSeparator;
    const char* offsetSuffix;
    // A move's destination text, appended when the source is complete.
    const char* destinationText;
};

// Feeds one byte. `continuing` is 0 for the first byte of an instruction and
// non-zero for every further byte. Returns 1 while the instruction needs more
// bytes, 0 when it is complete.
int decodeByte(InstructionDecoder& decoder, uint8_t byte, int continuing);

// Puts a decoder back to its start state: no instruction, empty text.
void resetInstructionDecoder(InstructionDecoder& decoder);
