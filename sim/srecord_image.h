#pragma once
// Programs an S-record file (S1 data records) into the board's flash, as the
// board would hold it after being programmed: the window addresses
// 0x8000-0xBFFF go to page 0x3C.

#include <cstddef>

#include "sim/board_memory.h"

// False, with the reason in `message`, when the file cannot be read or a
// byte cannot be programmed.
bool programSRecordImage(BoardMemory& memory, const char* path, char* message, size_t messageSize);
