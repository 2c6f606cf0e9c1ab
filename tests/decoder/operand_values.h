#pragma once
// The operands of one instruction as a list of values that the three
// disassemblers can be compared by: registers by name, numbers modulo 0x10000
// (offsets signed before that), "[" for indirection and "post" for an
// increment or decrement after the access.

#include <capstone/capstone.h>

#include <string>
#include <vector>

using OperandValues = std::vector<std::string>;

OperandValues capstoneOperandValues(const cs_insn& insn);

// `text` as m68hc11-objdump prints it; branch targets become offsets from
// the end of the instruction at `address` with `length` bytes.
OperandValues objdumpOperandValues(const std::string& text, unsigned address, int length);

// The decoder's text, read operand by operand in the order and of the kinds
// that capstone found, since the decoder's texts alone do not say where one
// operand ends ("12 34 01": an address and a mask).
OperandValues decoderOperandValues(const char* text, const cs_insn& insn);

std::string joined(const OperandValues& values);
