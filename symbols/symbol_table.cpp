#include "symbols/symbol_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <elfutils/libdw.h>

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
    table.files.push_back({path, {}});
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

// Digits of either case, after an optional "0x"; at most four.
std::optional<uint32_t> hexOffset(std::string_view text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    if (text.empty() || text.size() > 4) return std::nullopt;
    uint32_t value = 0;
    for (const char c : text) {
        const char* digits = "0123456789abcdef";
        const char* at = std::strchr(digits, c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
        if (c == '\0' || at == nullptr) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(at - digits);
    }
    return value;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

const Symbol* symbolNamed(const SymbolTable& table, std::string_view name)
{
    const Symbol* found = nullptr;
    for (const Symbol& symbol : table.symbols) {
        if (symbol.name != name) continue;
        if (symbol.global) return &symbol;
        if (found == nullptr) found = &symbol;
    }
    return found;
}

// The rank of a symbol as a name for its address: lower is better.
int nameRank(const Symbol& symbol) { return (symbol.absolute ? 2 : 0) + (symbol.global ? 0 : 1); }
} // namespace

bool loadSymbolTable(const char* path, SymbolTable& table, ElfError& error)
{
    table = {};
    ElfFile file;
    if (!file.open(path, error)) return false;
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
    const std::string folder = folderOf(path);
    for (SourceFile& source : table.files) source.lines = readSourceFile(folder, source.path);
    return true;
}

const Symbol* symbolAt(const SymbolTable& table, uint16_t address)
{
    const Symbol* best = nullptr;
    auto it = std::lower_bound(table.symbols.begin(), table.symbols.end(), address,
                               [](const Symbol& symbol, uint16_t a) { return symbol.address < a; });
    for (; it != table.symbols.end() && it->address == address; ++it) {
        if (best == nullptr || nameRank(*it) < nameRank(*best)) best = &*it;
    }
    return best;
}

std::vector<const Symbol*> labelsAt(const SymbolTable& table, uint16_t address)
{
    std::vector<const Symbol*> labels;
    auto it = std::lower_bound(table.symbols.begin(), table.symbols.end(), address,
                               [](const Symbol& symbol, uint16_t a) { return symbol.address < a; });
    for (; it != table.symbols.end() && it->address == address; ++it) {
        if (!it->absolute) labels.push_back(&*it);
    }
    return labels;
}

std::optional<Place> placeOf(const SymbolTable& table, uint16_t address)
{
    const Symbol* nearest = nullptr;
    for (const Symbol& symbol : table.symbols) {
        if (symbol.address > address) break;
        if (symbol.absolute || address >= symbol.sectionEnd) continue;
        // The nearest; of several at one address, a global before a local.
        if (nearest == nullptr || symbol.address > nearest->address || nameRank(symbol) < nameRank(*nearest)) {
            nearest = &symbol;
        }
    }
    if (nearest == nullptr) return std::nullopt;
    return Place{nearest, static_cast<uint16_t>(address - nearest->address)};
}

std::string placeText(const Place& place)
{
    if (place.offset == 0) return place.symbol->name;
    char offset[8];
    std::snprintf(offset, sizeof offset, "+%X", place.offset);
    return place.symbol->name + offset;
}

std::optional<uint16_t> resolveSymbol(const SymbolTable& table, std::string_view text)
{
    text = trimmed(text);
    uint32_t offset = 0;
    const size_t plus = text.find('+');
    if (plus != std::string_view::npos) {
        const std::optional<uint32_t> parsed = hexOffset(trimmed(text.substr(plus + 1)));
        if (!parsed) return std::nullopt;
        offset = *parsed;
        text = trimmed(text.substr(0, plus));
    }
    const Symbol* symbol = symbolNamed(table, text);
    if (symbol == nullptr || symbol->address + offset > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(symbol->address + offset);
}

const LineRow* rowAt(const SymbolTable& table, uint16_t address)
{
    const LineRow* found = nullptr;
    for (size_t i = 0; i + 1 < table.rows.size(); ++i) {
        const LineRow& row = table.rows[i];
        if (row.endSequence) continue;
        if (row.address <= address && address < table.rows[i + 1].address) found = &row;
    }
    return found;
}

std::optional<std::string> sourceText(const SymbolTable& table, const LineRow& row)
{
    const std::vector<std::string>& lines = table.files[static_cast<size_t>(row.file)].lines;
    if (row.line < 1 || static_cast<size_t>(row.line) > lines.size()) return std::nullopt;
    std::string text;
    for (const char c : lines[static_cast<size_t>(row.line) - 1]) {
        if (c == '\t') {
            do text += ' ';
            while (text.size() % 8 != 0);
        } else {
            text += c;
        }
    }
    return std::string(trimmed(text));
}

std::string sourcePositionText(const SymbolTable& table, const LineRow& row)
{
    const std::string& path = table.files[static_cast<size_t>(row.file)].path;
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? path : path.substr(slash + 1)) + ":" + std::to_string(row.line);
}
