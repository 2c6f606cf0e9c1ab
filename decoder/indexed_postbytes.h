#pragma once
// The indexed-addressing postbyte: bits 7 and 6 name X, Y, SP or PC for the
// constant-offset and increment forms; 0xE0 to 0xFF select the 9-bit and
// 16-bit offsets, the accumulator offsets and the indirect forms.

#include "decoder/instruction_decoder.h"

struct IndexedPostbyte {
    // The whole operand, or what precedes the offset bytes.
    const char* text;
    // NoOperand when the postbyte is the whole operand.
    OperandStep offsetStep = OperandStep::NoOperand;
    // What follows the offset bytes.
    const char* suffix = "";
};

extern const IndexedPostbyte indexedPostbytes[256];
