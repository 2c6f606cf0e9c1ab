#pragma once
// Programs an S-record file into the board's flash, as the board would hold
// it after being programmed: S1 records and S2 or S3 records below 0x10000
// by their 16-bit address, the window addresses 0x8000-0xBFFF going to page
// 0x3C; S2 and S3 records above it by page, banked (0x3C8000-0x3FBFFF) or
// linear (0x0F0000-0x0FFFFF), one of the two in a file.

#include <cstddef>

#include "sim/board/board_memory.h"

// False, with the reason in `message`, when the file cannot be read or a
// byte cannot be programmed.
bool programSRecordImage(BoardMemory& memory, const char* path, char* message, size_t messageSize);
