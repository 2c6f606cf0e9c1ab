// The CPU12 decoder on any bytes, from every offset, and the code listing at
// any address. An instruction takes 1 to 6 bytes, is complete after the
// sixth at the latest, keeps exactly the bytes it was fed, and its text ends
// within its buffer with room for the bytes the stop sequence appends; the
// listing reads no byte past the instruction it lists.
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

void decodeFrom(const uint8_t* data, size_t size, size_t start)
{
    InstructionDecoder decoder{};
    size_t fed = 0;
    int continuing = 0;
    do {
        FUZZ_CHECK(fed < MaxInstructionLength);
        continuing = decodeByte(decoder, data[start + fed], continuing);
        ++fed;
    } while (continuing != 0 && start + fed < size);
    if (continuing != 0) return; // the bytes ran out first
    FUZZ_CHECK(decoder.instructionLength >= 1 && static_cast<size_t>(decoder.instructionLength) == fed);
    FUZZ_CHECK(std::memcmp(decoder.instructionBytes, data + start, fed) == 0);
    checkText(decoder);
}

void listFrom(const uint8_t* data, size_t size)
{
    static TargetState state;
    state.listingAddress[0] = data[0];
    state.listingAddress[1] = size > 1 ? data[1] : 0;
    std::memset(state.listingBytes, 0, sizeof state.listingBytes);
    std::memcpy(state.listingBytes, data, size < sizeof state.listingBytes ? size : sizeof state.listingBytes);
    // Line after line as the view lists them, from each offset an
    // instruction may start at before the first one listed ends.
    for (int first = 0; first < MaxInstructionLength; ++first) {
        char line[InstructionTextSize];
        for (int start = first;;) {
            const int next = buildListingLine(state, start, line);
            if (next == 0) break;
            FUZZ_CHECK(next > start && next - start <= MaxInstructionLength && next < DataBlockSize);
            FUZZ_CHECK(std::memchr(line, '\0', InstructionTextSize) != nullptr);
            start = next;
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    for (size_t start = 0; start < size; ++start) decodeFrom(data, size, start);
    listFrom(data, size);
    return 0;
}
