#include "views/code_listing.h"

#include <cstring>

#include "decoder/hex_text.h"
#include "decoder/instruction_printer.h"
#include "link/target.h"

namespace {
// Only instructions that end at offset 88 or before are listed.
constexpr int ListingEnd = 90;
constexpr int ListingX = 500;
constexpr int LastLineY = 500;
} // namespace

int buildListingLine(const TargetState& state, int start, char (&line)[InstructionTextSize])
{
    const Instruction instruction = decodeInstruction(&state.listingBytes[start], DataBlockSize - start);
    const int end = start + instruction.length;
    if (end >= ListingEnd) return 0;

    const unsigned address = ((state.listingAddress[0] << 8 | state.listingAddress[1]) + start) & 0xFFFF;
    const uint8_t pair[2] = {static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
    printInstruction(instruction, line, InstructionTextSize);
    std::strncat(line, "      ", InstructionTextSize - 1 - std::strlen(line));
    std::strncat(line, hexWordText(pair), InstructionTextSize - 1 - std::strlen(line));
    return end;
}

void paintCodeListing(const Target& target, PaintContext& context)
{
    const TargetState& state = target.targetState;
    if (state.listingCount == 0) return;
    char line[InstructionTextSize];
    int y = 4;
    int offset = 0;
    for (;;) {
        offset = buildListingLine(state, offset, line);
        if (offset == 0) break;
        y += 16;
        context.textOut(ListingX, y, line, static_cast<int>(std::strlen(line)));
        if (y > LastLineY) break;
    }
}
