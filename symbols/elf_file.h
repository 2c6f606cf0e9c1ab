#pragma once
// An ELF file of a CPU12 program, read whole into memory and opened with
// libelf; the faults that refuse a file and their messages.

#include <cstdint>
#include <string>
#include <vector>

#include <gelf.h>

enum class ElfFault : uint8_t {
    None,
    CannotOpen,   // the system's reason in systemError
    CannotRead,   // the system's reason in systemError
    NotElf,
    OtherMachine, // an ELF file, but not for the 68HC12: the machine in `machine`
    Damaged,      // libelf or libdw cannot read a header, a table or a section
    NoSymbols,    // no symbol table: a stripped file
    BeyondAddresses, // a section's bytes lie above FFFF: its load address in `address`
};

struct ElfError {
    ElfFault fault = ElfFault::None;
    int systemError = 0;
    uint16_t machine = 0;
    uint32_t address = 0;
};

// Writes "demo.elf: not an ELF file." and the like.
void describeElfError(const char* path, const ElfError& error, char* text, int size);

// True when the file's first bytes are the ELF magic number, which tells an
// ELF file from an S-record or a raw binary one.
bool looksLikeElfFile(const char* path);

class ElfFile {
public:
    ElfFile() = default;
    ~ElfFile();
    ElfFile(const ElfFile&) = delete;
    ElfFile& operator=(const ElfFile&) = delete;

    // Reads the file and checks that it is a 32-bit ELF file for the 68HC12
    // whose section headers libelf can read. False with the fault otherwise.
    bool open(const char* path, ElfError& error);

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
