#pragma once
// Why an ELF file is refused, and the message that says it.

#include <cstdint>

enum class ElfFault : uint8_t {
    None,
    CannotOpen,   // the system's reason in systemError
    CannotRead,   // the system's reason in systemError
    TooLarge,     // more than MaxElfFileBytes
    NotElf,
    OtherMachine, // an ELF file, but not for the 68HC12: the machine in `machine`
    Damaged,      // libelf or libdw cannot read a header, a table or a section
    NoSymbols,    // no symbol table: a stripped file
    BeyondAddresses, // a section's bytes go on past FFFF: its load address in `address`
    BeyondPage,      // a section's bytes go on past the end of their flash page
    OutsidePages,    // a section's load address above FFFF is in no flash page
    MixedConventions, // a section's address linear after banked ones, or banked after linear
    TwoValues,       // a byte given two values, by its 16-bit address and by its page: in `address`
    GivenTwice,      // a byte given two values by two sections under the same name: in `address`
    ParameterBlock,  // a file to program whose section sets page 3D, not asked for
    RegisterBlock,   // a section that sets a byte of the register block, 0000-03FF
    MonitorCode,     // a section that sets a byte of the monitor's own code, F800-FFFF
    NoData,       // a file to program whose sections set no byte
    Unreadable,   // a build without an ELF reader (Windows has no elfutils)
};

// No program for a 64 KiB chip comes near this; a larger file is refused
// unread rather than held in memory.
constexpr int64_t MaxElfFileBytes = int64_t{16} << 20;

struct ElfError {
    ElfFault fault = ElfFault::None;
    int systemError = 0;
    uint16_t machine = 0;
    uint32_t address = 0;
};

// Writes "demo.elf: not an ELF file." and the like.
void describeElfError(const char* path, const ElfError& error, char* text, int size);

// True when the file's first bytes are the ELF magic number, which tells an
// ELF file from an S-record or a raw binary one. False for what is no
// regular file.
bool looksLikeElfFile(const char* path);
