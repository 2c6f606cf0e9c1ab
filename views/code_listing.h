#pragma once
// The code that "List Code" read at PC, one decoded instruction a line with
// the address of its first byte.

#include "decoder/instruction_decoder.h"
#include "platform/platform.h"

struct Target;
struct TargetState;

void paintCodeListing(const Target& target, PaintContext& context);

// Decodes the instruction at offset `start` of the listing bytes with
// `decoder` (the listing's own, so that painting between two bytes of the
// instruction at PC never disturbs its decoding) and completes its line in
// the decoder's text. Returns the offset after it, or 0 when the listing
// ends before it.
int buildListingLine(const TargetState& state, InstructionDecoder& decoder, int start);
