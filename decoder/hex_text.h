#pragma once
// Upper-case hexadecimal digits of target values. Each result is a static
// text that the next call of the same function overwrites: copy it at once.

#include <cstdint>

const char* hexByteText(uint8_t value);
// `pair` points to two bytes, high byte first.
const char* hexWordText(const uint8_t* pair);
