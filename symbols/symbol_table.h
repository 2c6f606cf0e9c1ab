#pragma once
// The symbols and the line table of the program on the target, read from its
// ELF file, with the source text the line table names. The window and the
// command line each own one and hand it to the views and jobs that use it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/elf_error.h"

struct Symbol {
    std::string name;
    uint16_t address;
    bool global;
    // An absolute symbol (an .equ) is a number, not a place in the program.
    bool absolute;
    // The allocated section a place lies in, [sectionStart, sectionEnd).
    uint32_t sectionStart;
    uint32_t sectionEnd;
};

struct SourceFile {
    std::string path; // as the line table names it
    std::vector<std::string> lines; // empty when the file was not found or left unread
    // The file found for it and left unread, larger than MaxSourceFileBytes
    // (symbols/source_files.h); empty when none was.
    std::string tooLarge;
};

// One row of the line table, in the table's order.
struct LineRow {
    uint16_t address;
    int file; // index into SymbolTable::files
    int line;
    bool endSequence; // the first address after a sequence: it names no line
};

struct SymbolTable {
    std::vector<Symbol> symbols; // by address; in file order where addresses are equal
    std::vector<LineRow> rows;
    std::vector<SourceFile> files;
};

// Reads the symbol table and the line table of the ELF file at `path`, and
// the source files beside it or where the line table says. Symbols above
// FFFF, undefined ones, and names that hold an unprintable character (the
// assembler's own) are left out. A file without a symbol table is refused.
bool loadSymbolTable(const char* path, SymbolTable& table, ElfError& error);
// As loadSymbolTable, from the file's whole contents in memory, without the
// source files: each file's lines are left empty.
bool loadSymbolTableFromBytes(std::vector<char> bytes, SymbolTable& table, ElfError& error);

// The name for an address: a place before a number, a global before a local.
const Symbol* symbolAt(const SymbolTable& table, uint16_t address);

// Every place at `address`, in file order: the label lines of a listing.
std::vector<const Symbol*> labelsAt(const SymbolTable& table, uint16_t address);

// The nearest place at or below `address` in the same section, and how far
// past it `address` lies.
struct Place {
    const Symbol* symbol;
    uint16_t offset;
};
std::optional<Place> placeOf(const SymbolTable& table, uint16_t address);

// "loop" or "loop+3": hexadecimal offsets.
std::string placeText(const Place& place);

// The address of "name" or "name+OFFSET" (hexadecimal, with or without
// "0x"; blanks around the parts are allowed); none for an unknown name, a
// bad offset or a sum above FFFF.
std::optional<uint16_t> resolveSymbol(const SymbolTable& table, std::string_view text);

// The row whose range holds `address`, as addr2line finds it; null outside
// every sequence.
const LineRow* rowAt(const SymbolTable& table, uint16_t address);

// The text of the row's line without its indentation, tabs as blanks; none
// when its file was not found or is shorter.
std::optional<std::string> sourceText(const SymbolTable& table, const LineRow& row);

// "demo.s:33": the file's last name and the line.
std::string sourcePositionText(const SymbolTable& table, const LineRow& row);
