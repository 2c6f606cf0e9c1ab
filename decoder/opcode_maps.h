#pragma once
// The two CPU12 opcode maps: page 1 for the first byte of an instruction,
// page 2 for the byte after the prefix 0x18. Indexed by the opcode byte.

#include "decoder/addressing_mode.h"

// One cell of an opcode map: the mnemonic as the map names it and its mode.
struct OpcodeEntry {
    const char* mnemonic;
    AddressingMode mode;
};

extern const OpcodeEntry page1Map[256];
extern const OpcodeEntry page2Map[256];
