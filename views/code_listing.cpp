#include "views/code_listing.h"

#include <cstring>

#include "decoder/hex_text.h"
#include "link/target.h"

namespace {
// Only instructions that end at offset 88 or before are listed.
constexpr int ListingEnd = 90;
constexpr int ListingX = 500;
constexpr int LastLineY = 500;
} // namespace

int buildListingLine(const TargetState& state, InstructionDecoder& decoder, int start)
{
    const unsigned address = ((state.listingAddress[0] << 8 | state.listingAddress[1]) + start) & 0xFFFF;
    int i = start;
    int continuing = 0;
    do {
        continuing = decodeByte(decoder, state.listingBytes[i], continuing);
        i += 1;
    } while (continuing != 0);
    if (i >= ListingEnd) return 0;

    const uint8_t pair[2] = {static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
    char* text = decoder.instructionText;
    std::strncat(text, "      ", InstructionTextSize - 1 - std::strlen(text));
    std::strncat(text, hexWordText(pair), InstructionTextSize - 1 - std::strlen(text));
    return i;
}

void paintCodeListing(const Target& target, PaintContext& context)
{
    const TargetState& state = target.targetState;
    if (state.listingCount == 0) return;
    InstructionDecoder decoder{};
    int y = 4;
    int offset = 0;
    for (;;) {
        offset = buildListingLine(state, decoder, offset);
        if (offset == 0) break;
        y += 16;
        const char* text = decoder.instructionText;
        context.textOut(ListingX, y, text, static_cast<int>(std::strlen(text)));
        if (y > LastLineY) break;
    }
}
