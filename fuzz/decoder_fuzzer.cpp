// The CPU12 decoder on any instruction, and its line in the code listing at
// any place of the listing's window. The input's first byte says where in
// the window the instruction lies; the rest are its bytes. An instruction
// takes 1 to 6 bytes, is complete after the sixth at the latest, keeps
// exactly the bytes it was fed, and its text ends within its buffer with
// room for the bytes the stop sequence appends; the listing reads no byte
// past the instruction it lists and none past its window.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "decoder/instruction_decoder.h"
#include "fuzz/fuzz_check.h"
#include "link/target_state.h"
#include "views/code_listing.h"

namespace {
void checkText(const InstructionDecoder& decoder)
{
    const void* end = std::memchr(decoder.instructionText, '\0', InstructionTextSize);
    FUZZ_CHECK(end != nullptr);
    // " [ ", three characters a byte, "]" and the terminating zero.
    const size_t length = static_cast<const char*>(end) - decoder.instructionText;
    FUZZ_CHECK(length + 3 + 3 * static_cast<size_t>(decoder.instructionLength) + 2 <= InstructionTextSize);
}

// As the stop sequence decodes the instruction at PC: a byte at a time.
void decode(const uint8_t* code, size_t size)
{
    static InstructionDecoder decoder;
    size_t fed = 0;
    int continuing = 0;
    do {
        FUZZ_CHECK(fed < MaxInstructionLength);
        continuing = decodeByte(decoder, code[fed], continuing);
        ++fed;
    } while (continuing != 0 && fed < size);
    if (continuing != 0) return; // the bytes ran out first
    FUZZ_CHECK(decoder.instructionLength >= 1 && static_cast<size_t>(decoder.instructionLength) == fed);
    FUZZ_CHECK(std::memcmp(decoder.instructionBytes, code, fed) == 0);
    checkText(decoder);
}

// The listing's line at `place`, zeros around the instruction.
void list(const uint8_t* code, size_t size, int place)
{
    static TargetState state;
    state.listingAddress[0] = 0xFF; // addresses near the top, so some wrap
    state.listingAddress[1] = static_cast<uint8_t>(place);
    std::memset(state.listingBytes, 0, sizeof state.listingBytes);
    std::memcpy(&state.listingBytes[place], code, std::min(size, static_cast<size_t>(DataBlockSize - place)));
    char line[InstructionTextSize];
    const int next = buildListingLine(state, place, line);
    if (next == 0) return; // the listing ends before it
    FUZZ_CHECK(next > place && next - place <= MaxInstructionLength && next < DataBlockSize);
    FUZZ_CHECK(std::memchr(line, '\0', InstructionTextSize) != nullptr);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    decode(data + 1, size - 1);
    list(data + 1, size - 1, data[0] % DataBlockSize);
    return 0;
}
