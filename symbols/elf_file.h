#pragma once
// An ELF file of a CPU12 program, read whole into memory and opened with
// libelf.

#include <vector>

#include <gelf.h>

#include "symbols/elf_error.h"

class ElfFile {
public:
    ElfFile() = default;
    ~ElfFile();
    ElfFile(const ElfFile&) = delete;
    ElfFile& operator=(const ElfFile&) = delete;

    // Reads the file and checks that it is a 32-bit ELF file for the 68HC12
    // whose section headers libelf can read. False with the fault otherwise.
    bool open(const char* path, ElfError& error);
    // The same checks of a file's whole contents, which the object keeps.
    bool openBytes(std::vector<char> bytes, ElfError& error);

    Elf* elf() const { return elf_; }

    // The header of each section, in file order; index 0, the null
    // section, is left out.
    struct Section {
        size_t index;
        GElf_Shdr header;
        const char* name;
    };
    const std::vector<Section>& sections() const { return sections_; }

private:
    std::vector<char> bytes_;
    Elf* elf_ = nullptr;
    std::vector<Section> sections_;
};
