#pragma once
// The indexed-addressing postbyte (xb): bits 7 and 6 name X, Y, SP or PC for
// the constant-offset and increment forms; 0xE0 to 0xFF select the 9-bit and
// 16-bit offsets, the accumulator offsets and the indirect forms, with the
// register in bits 4 and 3.

#include <cstdint>

#include "decoder/instruction.h"

struct IndexedPostbyte {
    IndexedForm form;
    Register base;
    Register accumulator;
    // The 5-bit offset or the signed change; for a 9-bit offset, what its
    // sign bit adds to the byte that follows (-256 or 0).
    int value;
    // How many offset bytes follow the postbyte.
    int offsetBytes;
};

IndexedPostbyte indexedPostbyte(uint8_t xb);
