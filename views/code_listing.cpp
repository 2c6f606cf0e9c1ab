#include "views/code_listing.h"

#include <cstring>

#include "decoder/hex_text.h"
#include "decoder/instruction_printer.h"
#include "link/target.h"
#include "symbols/symbol_table.h"
#include "views/symbolic_names.h"

namespace {
// Only instructions that end at offset 88 or before are listed.
constexpr int ListingEnd = 90;
constexpr int FirstLineY = 20;
constexpr int LineHeight = 16;
// The listing ends after the first line painted below this.
constexpr int LastLineY = 500;

uint16_t addressAt(const TargetState& state, int offset)
{
    return static_cast<uint16_t>((state.listingAddress[0] << 8 | state.listingAddress[1]) + offset);
}
} // namespace

int buildListingLine(const TargetState& state, int start, std::string& line, const SymbolTable* symbols)
{
    const Instruction instruction = decodeInstruction(&state.listingBytes[start], DataBlockSize - start);
    const int end = start + instruction.length;
    if (end >= ListingEnd) return 0;

    const uint16_t address = addressAt(state, start);
    const uint8_t pair[2] = {static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
    char text[InstructionTextSize];
    printInstruction(instruction, text, InstructionTextSize);
    line = text;
    if (symbols != nullptr) line += operandNames(instruction, address, *symbols);
    line += "      ";
    line += hexWordText(pair);
    return end;
}

int buildListingLine(const TargetState& state, int start, char (&line)[InstructionTextSize])
{
    std::string text;
    const int end = buildListingLine(state, start, text, nullptr);
    if (end != 0) std::snprintf(line, InstructionTextSize, "%s", text.c_str());
    return end;
}

std::vector<std::string> listingLines(const TargetState& state, const SymbolTable* symbols)
{
    std::vector<std::string> lines;
    std::string line;
    for (int offset = 0, next; (next = buildListingLine(state, offset, line, symbols)) != 0; offset = next) {
        if (symbols != nullptr) {
            for (const Symbol* label : labelsAt(*symbols, addressAt(state, offset))) lines.push_back(label->name + ":");
        }
        lines.push_back(line);
    }
    return lines;
}

void paintCodeListing(const Target& target, PaintContext& context) { paintCodeListing(target, context, nullptr); }

void paintCodeListing(const Target& target, PaintContext& context, const SymbolTable* symbols)
{
    const TargetState& state = target.targetState;
    if (state.listingCount == 0) return;
    int y = FirstLineY;
    for (const std::string& line : listingLines(state, symbols)) {
        context.textOut(ListingLeft, y, line.c_str(), static_cast<int>(line.size()));
        if (y > LastLineY) break;
        y += LineHeight;
    }
}
