#pragma once
// Feeds bytes to a decoder the way the code listing does: each result becomes
// the next call's `continuing`, and feeding stops when the instruction is
// complete.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "decoder/instruction_decoder.h"

// Returns the number of bytes taken; every byte is taken if the instruction
// is still incomplete at the end.
inline int feedInstruction(InstructionDecoder& decoder, const std::vector<uint8_t>& bytes,
                           size_t start = 0)
{
    int continuing = 0;
    size_t i = start;
    while (i < bytes.size()) {
        continuing = decodeByte(decoder, bytes[i++], continuing);
        if (continuing == 0) break;
    }
    return static_cast<int>(i - start);
}

// "18 06" to {0x18, 0x06}.
inline std::vector<uint8_t> hexBytes(const char* text)
{
    std::vector<uint8_t> bytes;
    unsigned value;
    int used;
    while (std::sscanf(text, " %2x%n", &value, &used) == 1) {
        bytes.push_back(static_cast<uint8_t>(value));
        text += used;
    }
    return bytes;
}
