#pragma once
// Programs an ELF file's loaded segments into the board's flash, each at its
// load address, where image_bytes.h puts it, as `harnox program` does with
// the same file. Read with elfutils; the Windows build has none and refuses
// ELF files with the reason.

#include <cstddef>

#include "sim/board/board_memory.h"

// False, with the reason in `message`, when the file cannot be read, is no
// CPU12 ELF file, or a byte cannot be programmed.
bool programElfImage(BoardMemory& memory, const char* path, char* message, size_t messageSize);
