#pragma once
// The code that "List Code" read at PC, one decoded instruction a line with
// the address of its first byte; with the program's symbols, a label line
// before each place and the names of the addresses an instruction refers to.

#include <string>
#include <vector>

#include "decoder/instruction_decoder.h"
#include "platform/platform.h"

struct SymbolTable;
struct Target;
struct TargetState;

// The listing's column, in client pixels.
constexpr int ListingLeft = 500;

void paintCodeListing(const Target& target, PaintContext& context);
void paintCodeListing(const Target& target, PaintContext& context, const SymbolTable* symbols);

// Decodes the instruction at offset `start` of the listing bytes and writes
// its line, the printed instruction and its address, into `line`. Returns
// the offset after it, or 0 when the listing ends before it.
int buildListingLine(const TargetState& state, int start, char (&line)[InstructionTextSize]);
// The same with the names `symbols` give (none when null) after the
// instruction's text.
int buildListingLine(const TargetState& state, int start, std::string& line, const SymbolTable* symbols);

// Every line of the listing, label lines included; the window paints as many
// as it has room for.
std::vector<std::string> listingLines(const TargetState& state, const SymbolTable* symbols);
