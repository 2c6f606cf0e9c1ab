#include "symbols/elf_error.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace {
// In the order of ElfFault.
constexpr const char* faultTexts[] = {
    "no fault",
    "the file cannot be opened: %s",
    "the file cannot be read: %s",
    "larger than %lld MiB, more than any program for the 68HC12",
    "not an ELF file",
    "an ELF file for another machine (e_machine %u), not for the 68HC12",
    "a damaged or cut-short ELF file",
    "holds no symbols (a stripped file)",
    "a section at %X reaches beyond the 16-bit addresses of the target",
    "a section at %X reaches beyond the end of its flash page",
    "a section at %X is in no flash page (banked 3C8000-3FBFFF, linear 0F0000-0FFFFF)",
    "a section at %X mixes the banked and the linear addresses of the flash pages",
    "the byte at %X is given two values, by its 16-bit address and by its page",
    "the byte at %X is given two values, by two sections",
    "a section at %X writes into page 3D, the parameter block",
    "a section at %X writes into 0000-03FF, the register block",
    "a section at %X writes into F800-FFFF, the monitor",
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
        std::snprintf(what, sizeof what, format, fileErrorText(error.systemError));
        break;
    case ElfFault::TooLarge:
        std::snprintf(what, sizeof what, format, static_cast<long long>(MaxElfFileBytes >> 20));
        break;
    case ElfFault::OtherMachine:
        std::snprintf(what, sizeof what, format, static_cast<unsigned>(error.machine));
        break;
    case ElfFault::BeyondAddresses:
    case ElfFault::BeyondPage:
    case ElfFault::OutsidePages:
    case ElfFault::MixedConventions:
    case ElfFault::TwoValues:
    case ElfFault::GivenTwice:
    case ElfFault::ParameterBlock:
    case ElfFault::RegisterBlock:
    case ElfFault::MonitorCode:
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
    const FileHandle file = openFileForReading(path);
    if (file == NoFile) return false;
    uint8_t head[sizeof ElfMagic] = {};
    const int n = readFileBytes(file, head, sizeof head);
    closeFile(file);
    return n == static_cast<int>(sizeof head) && std::memcmp(head, ElfMagic, sizeof head) == 0;
}
