#pragma once
// Texts of the TFR, EXG and SEX postbyte of opcode 0xB7.

#include <cstdint>

const char* transferPostbyteText(uint8_t postbyte);
