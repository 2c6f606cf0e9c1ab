#include "symbols/symbol_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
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
