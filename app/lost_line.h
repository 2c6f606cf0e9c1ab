#pragma once
// A serial line that went away under the window (the board's end closed, the
// adapter unplugged): the link is closed, so that no wait wakes for it again,
// and a notice says so once; the next command that talks to the board opens
// the same device again and wakes the monitor, as at start, so that a cable
// pulled out and plugged back in needs no restart.

struct FlashTarget;

// After the pass's bytes: closes a line that went away, drops the sequence
// under way and shows the notice.
void closeLostLine(FlashTarget& target, const char* devicePath);

// Before a command that talks to the board: true when the line is open or
// was opened again, with the wake-up's answer in; false, after a notice that
// says why, when the device cannot be opened.
bool reopenLostLine(FlashTarget& target, const char* devicePath);
