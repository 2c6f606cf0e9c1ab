#pragma once
// Erasing the program pages (0x3C, 0x3E, 0x3F in turn, then 0x3D when the
// target's parameterBlock asks for it; those it keeps passed over) or the
// parameter block (0x3D) alone:
// select a page, erase it, and take each step on the reply tail of the
// frame before it.

#include <cstdint>

struct FlashTarget;

// Selects the first page to erase (0x3C unless the target keeps it) and arms
// EraseIssue; at least one page is erased.
void startProgramErase(FlashTarget& target);

// The pages the program erase takes: 3, or 4 with the parameter block, less
// those the target keeps.
int programErasePageCount(const FlashTarget& target);

// Where `page` stands among the pages the program erase takes, from 0.
int programErasePosition(const FlashTarget& target, uint8_t page);

// Selects page 0x3D and arms EraseParameterIssue.
void startParameterBlockErase(FlashTarget& target);

// The erase states. A tail E0 00 3E takes the next step; an error code ends
// the sequence with the erase's BoardError outcome; a stop report abandons
// it. Arming any state clears programAfterErase.
void registerEraseStates(FlashTarget& target);
