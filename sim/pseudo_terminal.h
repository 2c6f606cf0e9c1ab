#pragma once
// The board's serial port: the master side of a pseudo-terminal, raw, whose
// terminal side a debugger opens like a serial device, closes, and opens
// again. The board holds the terminal side open itself, so that the device
// outlives every debugger, and clears the exclusive mode a debugger leaves
// behind, so that the next one can open it; the debuggers' own locks still
// keep two of them from sharing it.

#include <cstdint>

struct PseudoTerminal {
    int master;
    int keeper;  // the board's own descriptor of the terminal side
    int watch;   // opens and closes of the terminal side (inotify), or -1
    int openers; // descriptors others hold on the terminal side
    char terminalPath[128];
};

// Opens a raw pseudo-terminal; false when the system gives none.
bool openPseudoTerminal(PseudoTerminal& terminal);

struct TerminalWake {
    bool interrupted;   // by a signal
    bool received;      // bytes are there to read
    bool lastClosed;    // the last debugger has closed the terminal side
                        // (what it left unread on either side is gone)
};

// Waits for bytes, or for a debugger to come or go, at most `milliseconds`
// (-1: no limit), with the signals in `signalMask` let through.
TerminalWake waitForTerminal(PseudoTerminal& terminal, int milliseconds, const void* signalMask);
// Takes the received bytes, 0 when none.
int readTerminal(PseudoTerminal& terminal, uint8_t* bytes, int capacity);
// Sends every byte, unless the debugger does not read them for a long while.
void writeTerminal(PseudoTerminal& terminal, const uint8_t* bytes, int count);
