#pragma once
// The board's serial port: the master side of a pseudo-terminal, raw, whose
// terminal side a debugger opens like a serial device, and may close and
// open again.

#include <cstdint>

struct PseudoTerminal {
    int master;
    char terminalPath[128];
    bool terminalClosed; // the terminal side was opened and is closed now
};

// Opens a raw pseudo-terminal; false when the system gives none.
bool openPseudoTerminal(PseudoTerminal& terminal);

// Waits for received bytes at most `milliseconds` (-1: no limit), with the
// signals in `signalMask` let through. False when woken by a signal.
bool waitForTerminal(PseudoTerminal& terminal, int milliseconds, const void* signalMask);
// Takes the received bytes, 0 when none (or when the terminal side is closed).
int readTerminal(PseudoTerminal& terminal, uint8_t* bytes, int capacity);
// Sends every byte; they are lost while the terminal side is closed.
void writeTerminal(PseudoTerminal& terminal, const uint8_t* bytes, int count);
