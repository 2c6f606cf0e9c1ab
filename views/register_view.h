#pragma once
// The registers of the last stop: six lines, a changed register on green, the
// CCR flags with change markers, and the instruction at PC below them (or
// that it is not read yet, where PC moved without a stop sequence); with
// the program's symbols, a line below that with PC's place, source file and
// line, and the line's text. Above the registers, at (20, 30) where nothing
// else is painted, a status line with the reason of the last stop while the
// window's watchpoint read it.

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct SymbolTable;
struct Target;
struct TargetState;

void paintRegisterView(const Target& target, PaintContext& context);
void paintRegisterView(const Target& target, PaintContext& context, const SymbolTable* symbols);

// "SUM written (2002 = 00 1E) by the instruction before 40BE": why the
// board stopped last, as the window's watchpoint read it; empty while it has
// not.
std::string stopReasonLine(const Target& target, const SymbolTable* symbols);

// Writes the digits of the register at byte `index` of the block into `slot`.
void putRegisterDigits(const TargetState& state, int index, char* slot);
void putPageDigits(const TargetState& state, char* slot);
bool registerChanged(const TargetState& state, int index);
uint16_t programCounter(const TargetState& state);
// Eight flag characters at slot, slot + 2, ..., slot + 14.
void putFlagLetters(const TargetState& state, char* slot);
