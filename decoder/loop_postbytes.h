#pragma once
// The postbyte of the loop primitives (opcode 0x04): bits 7 to 5 the form,
// bit 4 the sign of the 9-bit offset, bits 2 to 0 the counter register.

#include <cstdint>

#include "decoder/instruction.h"

struct LoopPostbyte {
    const char* mnemonic;
    Register counter;
    // What the sign bit adds to the offset's low byte: -256 or 0.
    int offsetSign;
};

LoopPostbyte loopPostbyte(uint8_t lb);
