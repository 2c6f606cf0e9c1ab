// Reading the symbol table and the DWARF line table of an ELF file with
// elfutils (libelf, libdw).
#include "symbols/symbol_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <elfutils/libdw.h>

#include "symbols/elf_file.h"
#include "symbols/source_files.h"

namespace {
bool printableName(const char* name)
{
    if (name == nullptr || *name == '\0') return false;
    for (const char* c = name; *c != '\0'; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20 || static_cast<unsigned char>(*c) >= 0x7F) return false;
    }
    return true;
}

const ElfFile::Section* sectionAt(const ElfFile& file, size_t index)
{
    for (const ElfFile::Section& section : file.sections()) {
        if (section.index == index) return &section;
    }
    return nullptr;
}

bool readSymbols(const ElfFile& file, const ElfFile::Section& symtab, SymbolTable& table)
{
    Elf_Data* data = elf_getdata(elf_getscn(file.elf(), symtab.index), nullptr);
    if (data == nullptr || symtab.header.sh_entsize == 0) return false;
    const size_t count = symtab.header.sh_size / symtab.header.sh_entsize;
    for (size_t i = 1; i < count; ++i) {
        GElf_Sym sym;
        if (gelf_getsym(data, static_cast<int>(i), &sym) == nullptr) return false;
        const int type = GELF_ST_TYPE(sym.st_info);
        if (type == STT_SECTION || type == STT_FILE || sym.st_shndx == SHN_UNDEF || sym.st_value > 0xFFFF) continue;
        const char* name = elf_strptr(file.elf(), symtab.header.sh_link, sym.st_name);
        if (!printableName(name)) continue;
        Symbol symbol{name, static_cast<uint16_t>(sym.st_value), GELF_ST_BIND(sym.st_info) == STB_GLOBAL,
                      sym.st_shndx == SHN_ABS, 0, 0};
        if (!symbol.absolute) {
            const ElfFile::Section* section = sectionAt(file, sym.st_shndx);
            // A place lies in the program's memory; common and debugging symbols name none.
            if (section == nullptr || (section->header.sh_flags & SHF_ALLOC) == 0) continue;
            symbol.sectionStart = static_cast<uint32_t>(section->header.sh_addr);
            symbol.sectionEnd = static_cast<uint32_t>(section->header.sh_addr + section->header.sh_size);
        }
        table.symbols.push_back(std::move(symbol));
    }
    std::stable_sort(table.symbols.begin(), table.symbols.end(),
                     [](const Symbol& a, const Symbol& b) { return a.address < b.address; });
    return true;
}

int fileIndex(SymbolTable& table, const char* path)
{
    for (size_t i = 0; i < table.files.size(); ++i) {
        if (table.files[i].path == path) return static_cast<int>(i);
    }
    table.files.push_back({path, {}, {}});
    return static_cast<int>(table.files.size() - 1);
}

bool hasDebugInfo(const ElfFile& file)
{
    for (const ElfFile::Section& section : file.sections()) {
        if (std::strcmp(section.name, ".debug_info") == 0 || std::strcmp(section.name, ".debug_line") == 0) {
            return true;
        }
    }
    return false;
}

bool readLineRows(Dwarf* dwarf, SymbolTable& table)
{
    Dwarf_Off offset = 0;
    Dwarf_Off next = 0;
    size_t headerSize = 0;
    int more;
    while ((more = dwarf_nextcu(dwarf, offset, &next, &headerSize, nullptr, nullptr, nullptr)) == 0) {
        Dwarf_Die unit;
        Dwarf_Lines* lines = nullptr;
        size_t count = 0;
        if (dwarf_offdie(dwarf, offset + headerSize, &unit) == nullptr ||
            dwarf_getsrclines(&unit, &lines, &count) != 0) {
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            Dwarf_Line* line = dwarf_onesrcline(lines, i);
            Dwarf_Addr address = 0;
            int number = 0;
            bool end = false;
            const char* path = dwarf_linesrc(line, nullptr, nullptr);
            if (dwarf_lineaddr(line, &address) != 0 || dwarf_lineno(line, &number) != 0 ||
                dwarf_lineendsequence(line, &end) != 0 || path == nullptr) {
                return false;
            }
            if (address > 0xFFFF) continue;
            table.rows.push_back({static_cast<uint16_t>(address), fileIndex(table, path), number, end});
        }
        offset = next;
    }
    return more == 1;
}

bool readLineTable(const ElfFile& file, SymbolTable& table)
{
    if (!hasDebugInfo(file)) return true;
    Dwarf* dwarf = dwarf_begin_elf(file.elf(), DWARF_C_READ, nullptr);
    if (dwarf == nullptr) return false;
    const bool read = readLineRows(dwarf, table);
    dwarf_end(dwarf);
    return read;
}

std::string folderOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return ".";
    return slash == path ? "/" : std::string(path, static_cast<size_t>(slash - path));
}

// The symbols and the line table of an opened file; the source files not yet read.
bool readTables(const ElfFile& file, SymbolTable& table, ElfError& error)
{
    const ElfFile::Section* symtab = nullptr;
    for (const ElfFile::Section& section : file.sections()) {
        if (section.header.sh_type == SHT_SYMTAB) symtab = &section;
    }
    if (symtab == nullptr) {
        error.fault = ElfFault::NoSymbols;
        return false;
    }
    if (!readSymbols(file, *symtab, table) || !readLineTable(file, table)) {
        table = {};
        error.fault = ElfFault::Damaged;
        return false;
    }
    return true;
}
} // namespace

bool loadSymbolTable(const char* path, SymbolTable& table, ElfError& error)
{
    table = {};
    ElfFile file;
    if (!file.open(path, error) || !readTables(file, table, error)) return false;
    const std::string folder = folderOf(path);
    for (SourceFile& source : table.files) readSourceFile(folder, source);
    return true;
}

bool loadSymbolTableFromBytes(std::vector<char> bytes, SymbolTable& table, ElfError& error)
{
    table = {};
    ElfFile file;
    return file.openBytes(std::move(bytes), error) && readTables(file, table, error);
}
