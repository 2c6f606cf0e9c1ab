#pragma once
// The postbyte of the loop primitives (opcode 0x04): bits 7 to 5 the form,
// bit 4 the sign of the 9-bit offset, bits 2 to 0 the counter register.

#include <cstdint>

const char* loopFormText(uint8_t postbyte);
const char* loopRegisterText(uint8_t postbyte);
