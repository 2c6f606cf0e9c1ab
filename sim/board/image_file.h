#pragma once
// The program file harnox-sim programs into the flash at start, told by its
// content as `harnox program` tells it: an ELF file, or S-records.

#include <cstddef>

#include "sim/board/board_memory.h"

// False, with the reason in `message`, when the file is no regular file (a
// FIFO's open would wait for a writer), cannot be read, or is refused by
// its reader.
bool programImageFile(BoardMemory& memory, const char* path, char* message, size_t messageSize);
