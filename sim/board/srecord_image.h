#pragma once
// Programs an S-record file into the board's flash, as the board would hold
// it after being programmed: the data of S1, S2 and S3 records where
// image_bytes.h puts it.

#include <cstddef>

#include "sim/board/board_memory.h"

// False, with the reason in `message`, when the file cannot be opened or
// read, or a byte cannot be programmed.
bool programSRecordImage(BoardMemory& memory, const char* path, char* message, size_t messageSize);
