#include "sim/board/image_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "sim/board/elf_image.h"
#include "sim/board/srecord_image.h"

namespace {
// What a path that is no regular file names; null for a regular file, and
// for one that is not there (its open says why).
const char* notRegularFile(const char* path)
{
    std::error_code error;
    switch (std::filesystem::status(path, error).type()) {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a FIFO";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character: return "a device";
    case std::filesystem::file_type::socket: return "a socket";
    default: return nullptr;
    }
}

// Whether the file starts as every ELF file does; a file that cannot be
// read is left to the S-record reader, which says why.
bool startsAsElf(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    char magic[4] = {};
    const bool elf = std::fread(magic, 1, sizeof magic, file) == sizeof magic && std::memcmp(magic, "\x7F" "ELF", 4) == 0;
    std::fclose(file);
    return elf;
}
} // namespace

bool programImageFile(BoardMemory& memory, const char* path, char* message, size_t messageSize)
{
    if (const char* kind = notRegularFile(path)) {
        std::snprintf(message, messageSize, "%s: the file cannot be opened: not a regular file (%s).", path, kind);
        return false;
    }
    if (startsAsElf(path)) return programElfImage(memory, path, message, messageSize);
    return programSRecordImage(memory, path, message, messageSize);
}
