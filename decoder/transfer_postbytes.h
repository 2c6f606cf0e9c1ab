#pragma once
// The postbyte of opcode 0xB7 (eb): bit 7 selects TFR (0) or EXG (1), bits 6
// to 4 name the source, bits 2 to 0 the destination; bit 3 set is not valid.

#include <cstdint>

#include "decoder/instruction.h"

struct TransferPostbyte {
    const char* mnemonic;
    // Both None for a postbyte that is not valid.
    Register source;
    Register destination;
};

TransferPostbyte transferPostbyte(uint8_t eb);
