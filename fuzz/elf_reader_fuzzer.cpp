// The ELF reader on any file's contents, read from memory: the symbols and
// the line table, and the image that "Program" writes. A refusal is a clean
// status: false with a fault that says why, nothing half read kept, and its
// message printable. An accepted image lies inside the 16-bit address space.
// An accepted table is sorted by address, its rows name files it holds, and
// its look-ups answer for the addresses it holds and a few the input picks.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "symbols/elf_error.h"
#include "symbols/elf_image.h"
#include "symbols/symbol_table.h"

namespace {
// The symbols and rows looked up, at most: enough for the demo's program.
constexpr size_t MaxLookups = 64;

void checkRefusal(const ElfError& error)
{
    FUZZ_CHECK(error.fault != ElfFault::None && error.fault != ElfFault::CannotOpen &&
               error.fault != ElfFault::CannotRead && error.fault != ElfFault::Unreadable);
    char text[512];
    describeElfError("input.elf", error, text, sizeof text);
    for (const char* c = text; *c != '\0'; ++c) FUZZ_CHECK(static_cast<unsigned char>(*c) >= 0x20);
}

void lookUp(const SymbolTable& table, uint16_t address)
{
    if (const Symbol* symbol = symbolAt(table, address)) FUZZ_CHECK(symbol->address == address);
    if (const LineRow* row = rowAt(table, address)) {
        FUZZ_CHECK(!row->endSequence && row->address <= address);
        FUZZ_CHECK(!sourcePositionText(table, *row).empty());
    }
}

void checkTable(const SymbolTable& table, const uint8_t* data, size_t size)
{
    const auto byAddress = [](const Symbol& a, const Symbol& b) { return a.address < b.address; };
    FUZZ_CHECK(std::is_sorted(table.symbols.begin(), table.symbols.end(), byAddress));
    for (const LineRow& row : table.rows) FUZZ_CHECK(row.file >= 0 && static_cast<size_t>(row.file) < table.files.size());
    for (size_t i = 0; i < table.symbols.size() && i < MaxLookups; ++i) lookUp(table, table.symbols[i].address);
    for (size_t i = 0; i < table.rows.size() && i < MaxLookups; ++i) lookUp(table, table.rows[i].address);
    // Addresses the file holds nowhere, as often as not.
    for (size_t i = 0; i + 1 < size && i < 8; i += 2) lookUp(table, static_cast<uint16_t>(data[i] << 8 | data[i + 1]));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes(data, data + size);

    SymbolTable table;
    ElfError error;
    if (loadSymbolTableFromBytes(bytes, table, error)) {
        FUZZ_CHECK(error.fault == ElfFault::None);
        checkTable(table, data, size);
    } else {
        checkRefusal(error);
        FUZZ_CHECK(table.symbols.empty() && table.rows.empty() && table.files.empty());
    }

    std::vector<LoadedSection> sections;
    if (readElfImageFromBytes(bytes, sections, error)) {
        FUZZ_CHECK(error.fault == ElfFault::None);
        for (const LoadedSection& section : sections) FUZZ_CHECK(section.address + section.bytes.size() <= 0x100000000);
    } else {
        checkRefusal(error);
        FUZZ_CHECK(sections.empty());
    }
    return 0;
}
