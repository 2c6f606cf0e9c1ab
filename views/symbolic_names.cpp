#include "views/symbolic_names.h"

std::string operandNames(const Instruction& instruction, uint16_t address, const SymbolTable& table)
{
    std::string names;
    for (int i = 0; i < instruction.operandCount; ++i) {
        const std::optional<uint16_t> named = operandAddress(instruction, i, address);
        const Symbol* symbol = named ? symbolAt(table, *named) : nullptr;
        if (symbol != nullptr) names += " <" + symbol->name + ">";
    }
    return names;
}

std::string placeLine(const SymbolTable& table, uint16_t address)
{
    std::string line;
    const auto add = [&line](const std::string& part) {
        if (!line.empty()) line += "  ";
        line += part;
    };
    if (const std::optional<Place> place = placeOf(table, address)) add(placeText(*place));
    if (const LineRow* row = rowAt(table, address)) {
        add(sourcePositionText(table, *row));
        const std::optional<std::string> text = sourceText(table, *row);
        if (text && !text->empty()) add(*text);
    }
    return line;
}

AddressName symbolNames(const SymbolTable* table)
{
    return [table](uint16_t address) {
        const Symbol* symbol = table != nullptr ? symbolAt(*table, address) : nullptr;
        return symbol != nullptr ? symbol->name : std::string();
    };
}
