#pragma once
// The registers of the last stop: six lines, a changed register on green, the
// CCR flags with change markers, and the instruction at PC below them (or
// that it is not read yet, where PC moved without a stop sequence); with
// the program's symbols, a line below that with PC's place, source file and
// line, and the line's text.

#include <cstdint>

#include "platform/platform.h"

struct SymbolTable;
struct Target;
struct TargetState;

void paintRegisterView(const Target& target, PaintContext& context);
void paintRegisterView(const Target& target, PaintContext& context, const SymbolTable* symbols);

// Writes the digits of the register at byte `index` of the block into `slot`.
void putRegisterDigits(const TargetState& state, int index, char* slot);
void putPageDigits(const TargetState& state, char* slot);
bool registerChanged(const TargetState& state, int index);
uint16_t programCounter(const TargetState& state);
// Eight flag characters at slot, slot + 2, ..., slot + 14.
void putFlagLetters(const TargetState& state, char* slot);
