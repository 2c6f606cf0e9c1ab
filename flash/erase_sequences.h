#pragma once
// Erasing the program pages (0x3C, 0x3E, 0x3F in turn) or the parameter
// block (0x3D): select a page, erase it, and take each step on the reply
// tail of the frame before it.

struct FlashTarget;

// Selects page 0x3C and arms EraseIssue.
void startProgramErase(FlashTarget& target);

// Selects page 0x3D and arms EraseParameterIssue.
void startParameterBlockErase(FlashTarget& target);

// The erase states. A tail E0 00 3E takes the next step; an error code ends
// the sequence with the erase's BoardError outcome; a stop report abandons
// it. Arming any state clears programAfterErase.
void registerEraseStates(FlashTarget& target);
