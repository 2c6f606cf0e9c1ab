// The ELF reader of a build without elfutils (Windows): every ELF file is
// refused with the reason, and S-record files serve instead.
#include "symbols/elf_image.h"
#include "symbols/symbol_table.h"

namespace {
bool refuse(ElfError& error)
{
    error = {};
    error.fault = ElfFault::Unreadable;
    return false;
}
} // namespace

bool loadSymbolTable(const char*, SymbolTable& table, ElfError& error)
{
    table = {};
    return refuse(error);
}

bool readElfImage(const char*, std::vector<LoadedSection>& sections, ElfError& error)
{
    sections.clear();
    return refuse(error);
}

bool loadSymbolTableFromBytes(std::vector<char>, SymbolTable& table, ElfError& error)
{
    table = {};
    return refuse(error);
}

bool readElfImageFromBytes(std::vector<char>, std::vector<LoadedSection>& sections, ElfError& error)
{
    sections.clear();
    return refuse(error);
}
