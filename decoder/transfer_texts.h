#pragma once
// The operand texts of TFR, EXG and SEX, by their postbyte (eb), which must
// name a register pair (bit 3 clear).

#include <cstdint>

const char* transferText(uint8_t eb);
