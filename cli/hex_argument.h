#pragma once
// Numbers on the command line: addresses and values in hexadecimal, with or
// without "0x"; counts in decimal, or hexadecimal behind "0x".

#include <cstdint>

// False when `text` is empty, holds anything but hexadecimal digits after an
// optional "0x", or is above `maximum`.
bool parseHexArgument(const char* text, uint32_t maximum, uint32_t& value);

// False when `text` is no decimal (or "0x"-led hexadecimal) number from 1 to
// `maximum`.
bool parseCountArgument(const char* text, uint32_t maximum, uint32_t& value);
