#pragma once
// The operands of one instruction as a list of values that the three
// disassemblers can be compared by: registers by name, numbers modulo 0x10000
// (offsets signed before that), "[" for indirection and "post" for an
// increment or decrement after the access.

#include <capstone/capstone.h>

#include "decoder/instruction.h"

#include <string>
#include <vector>

using OperandValues = std::vector<std::string>;

OperandValues capstoneOperandValues(const cs_insn& insn);

// `text` as m68hc11-objdump prints it; branch targets become offsets from
// the end of the instruction at `address` with `length` bytes.
OperandValues objdumpOperandValues(const std::string& text, unsigned address, int length);

// The operands of the decoder's record.
OperandValues decoderOperandValues(const Instruction& instruction);

std::string joined(const OperandValues& values);
