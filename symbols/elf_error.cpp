#include "symbols/elf_error.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {
// In the order of ElfFault.
constexpr const char* faultTexts[] = {
    "no fault",
    "cannot be opened: %s",
    "cannot be read: %s",
    "not an ELF file",
    "an ELF file for another machine (e_machine %u), not for the 68HC12",
    "a damaged or cut-short ELF file",
    "holds no symbols (a stripped file)",
    "a section at %X reaches beyond the 16-bit addresses of the target",
    "holds no data: no allocated section has contents",
    "an ELF file, which this build of Harnox cannot read (use an S-record file)",
};
// The first bytes of every ELF file.
constexpr char ElfMagic[4] = {0x7F, 'E', 'L', 'F'};
} // namespace

void describeElfError(const char* path, const ElfError& error, char* text, int size)
{
    char what[160];
    const char* format = faultTexts[static_cast<int>(error.fault)];
    switch (error.fault) {
    case ElfFault::CannotOpen:
    case ElfFault::CannotRead:
        std::snprintf(what, sizeof what, format, std::strerror(error.systemError));
        break;
    case ElfFault::OtherMachine:
        std::snprintf(what, sizeof what, format, static_cast<unsigned>(error.machine));
        break;
    case ElfFault::BeyondAddresses:
        std::snprintf(what, sizeof what, format, static_cast<unsigned>(error.address));
        break;
    default:
        std::snprintf(what, sizeof what, "%s", format);
        break;
    }
    std::snprintf(text, static_cast<size_t>(size), "%s: %s.", path, what);
}

bool looksLikeElfFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    char head[sizeof ElfMagic] = {};
    return file.read(head, sizeof head) && std::memcmp(head, ElfMagic, sizeof head) == 0;
}
