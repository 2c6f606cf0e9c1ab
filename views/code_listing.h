#pragma once
// The code that "List Code" read at PC, one decoded instruction a line with
// the address of its first byte.

#include "decoder/instruction_decoder.h"
#include "platform/platform.h"

// The listing's own decoder, so that painting between two bytes of the
// instruction at PC never disturbs its decoding.
extern InstructionDecoder listingDecoder;

void paintCodeListing(PaintContext& context);

// Decodes the instruction at offset `start` of the listing bytes and
// completes its line in the listing decoder's text. Returns the offset after
// it, or 0 when the listing ends before it.
int buildListingLine(int start);
