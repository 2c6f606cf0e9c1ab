#pragma once
// The programming walk: the image's present cells go to the monitor page by
// page, in WriteBlockFrames that never cross a gap, a page boundary or 256
// bytes, one frame per reply tail.

#include <cstdint>

struct FlashTarget;

// One past the last cell the walk programs: page 3D's cells only when the
// target's parameterBlock asks for them.
int32_t programmingEnd(const FlashTarget& target);

// True when the page of `cell` differs from the page the walk selected last;
// with `select` that page becomes the walk's and the PageSelectFrame's.
bool pageForCell(FlashTarget& target, int32_t cell, bool select);

// Sends the next PageSelectFrame or WriteBlockFrame of the walk; 0 when no
// present cell is left and nothing was sent.
int sendNextProgrammingFrame(FlashTarget& target);

// In the state Programming: sends the walk's next frame, or ends programming
// as done when nothing is left (at once for an empty image).
void continueProgramming(FlashTarget& target);

// The state Programming: each complete tail E0 00 3E sends the next frame; an
// error code as a reply's first byte ends programming with the BoardError
// outcome for the block last sent.
void registerProgrammingState(FlashTarget& target);
