#pragma once
// The code that "List Code" read at PC, one decoded instruction a line with
// the address of its first byte.

#include "decoder/instruction_decoder.h"
#include "platform/platform.h"

struct Target;
struct TargetState;

void paintCodeListing(const Target& target, PaintContext& context);

// Decodes the instruction at offset `start` of the listing bytes and writes
// its line, the printed instruction and its address, into `line`. Returns
// the offset after it, or 0 when the listing ends before it.
int buildListingLine(const TargetState& state, int start, char (&line)[InstructionTextSize]);
