// The ELF reader of a build without elfutils (Windows): an ELF image is
// refused with the reason, and its S-records serve instead.
#include "sim/board/elf_image.h"

#include <cstdio>

bool programElfImage(BoardMemory&, const char* path, char* message, size_t messageSize)
{
    std::snprintf(message, messageSize,
                  "%s: an ELF file, which this build of harnox-sim cannot read (use an S-record file).", path);
    return false;
}
