#pragma once
// The bytes an ELF file puts into the target's memory: those of its
// allocated sections that have contents, each at its load address (up to 32
// bits: a banked or linear address of a flash page too), as
// `objcopy -O srec` writes them. Not its loadable segments as such: a
// segment can also cover the file's own headers.

#include <cstdint>
#include <vector>

#include "symbols/elf_error.h"

struct LoadedSection {
    uint32_t address; // the load address
    std::vector<uint8_t> bytes;
};

// The sections in file order. False with the fault when the file is refused,
// or a section's bytes would reach beyond FFFFFFFF.
bool readElfImage(const char* path, std::vector<LoadedSection>& sections, ElfError& error);
// As readElfImage, from the file's whole contents in memory.
bool readElfImageFromBytes(std::vector<char> bytes, std::vector<LoadedSection>& sections, ElfError& error);
