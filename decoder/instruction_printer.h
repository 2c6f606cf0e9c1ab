#pragma once
// The text of an instruction record: the mnemonic and the operands, bytes in
// hexadecimal as stored, constant offsets and increments of indexed operands
// in decimal. An incomplete instruction shows what its bytes so far give.

#include "decoder/instruction.h"

// Writes the text into `text`: at most `size` - 1 characters and a NUL.
void printInstruction(const Instruction& instruction, char* text, int size);
