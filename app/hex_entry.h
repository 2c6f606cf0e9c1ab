#pragma once
// The hexadecimal entry of the value dialogs.

#include <cstdint>

// Reads `text` as strtol does with base 16: leading white space, one optional
// sign, an optional "0x", then digits of either case up to the first other
// character. No digits gives 0; values beyond the signed 32-bit range
// saturate to its ends; "-" negates in two's complement.
int32_t parseHexEntry(const char* text);

// True when `text` is one hexadecimal number and nothing else: blanks, one
// optional sign, an optional "0x", at least one digit, blanks.
bool isWholeHexEntry(const char* text);
// True when `text` holds blanks only, or nothing.
bool isBlankEntry(const char* text);

// The upper-case digits of `value` with no prefix and no leading zeros, "0"
// for zero, into a buffer of at least 9 characters.
void formatHexEntry(uint32_t value, char* buffer);

// 16-bit fields held as a high and a low byte.
uint32_t readWordField(const uint8_t* field);
void storeWordField(uint8_t* field, int32_t value);
