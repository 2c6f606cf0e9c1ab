#pragma once
// The registers of the last stop: six lines, a changed register on green, the
// CCR flags with change markers, and the instruction at PC below them.

#include "platform/platform.h"

void paintRegisterView(PaintContext& context);

// Writes the digits of the register at byte `index` of the block into `slot`.
void putRegisterDigits(int index, char* slot);
void putPageDigits(char* slot);
bool registerChanged(int index);
// Eight flag characters at slot, slot + 2, ..., slot + 14.
void putFlagLetters(char* slot);
