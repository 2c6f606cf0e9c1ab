#pragma once
// The registers of the last stop: six lines, a changed register on green, the
// CCR flags with change markers, and the instruction at PC below them.

#include "platform/platform.h"

struct Target;
struct TargetState;

void paintRegisterView(const Target& target, PaintContext& context);

// Writes the digits of the register at byte `index` of the block into `slot`.
void putRegisterDigits(const TargetState& state, int index, char* slot);
void putPageDigits(const TargetState& state, char* slot);
bool registerChanged(const TargetState& state, int index);
// Eight flag characters at slot, slot + 2, ..., slot + 14.
void putFlagLetters(const TargetState& state, char* slot);
