#pragma once
// The board's serial port, which a debugger opens like a serial device,
// closes, and opens again: the master side of a pseudo-terminal on POSIX, the
// server end of a named pipe on Windows. Either way one debugger at a time
// has it, and what a debugger leaves unread goes with it. One backend file
// per operating system.

#include <cstdint>

struct BoardPort;

// Opens the port, and with `linkPath` a symbolic link to its device (one
// already there is replaced only when it leads to a pseudo-terminal, an
// earlier board's); from then on SIGINT, SIGTERM and SIGHUP request the
// board's stop. Null, after a message on standard error, when it cannot be
// had.
BoardPort* openBoardPort(const char* linkPath);
// Closes it and removes the link, if it still leads to this port.
void closeBoardPort(BoardPort* port);
// What a debugger opens: the terminal side's path, or the pipe's name.
const char* boardPortPath(const BoardPort& port);

struct PortWake {
    bool stopRequested;
    bool received;   // bytes are there to read
    bool lastClosed; // the last debugger has closed its side
};

// Waits for bytes, for a debugger to come or go, or for a stop request, at
// most `microseconds` (-1: no limit).
PortWake waitForBoardPort(BoardPort& port, long microseconds);
// Takes the received bytes, 0 when none.
int readBoardPort(BoardPort& port, uint8_t* bytes, int capacity);
// Sends every byte, unless the debugger does not read them for a long while.
void writeBoardPort(BoardPort& port, const uint8_t* bytes, int count);
// Sends what the port takes at once and loses the rest, as a line with
// nobody reading at its end does.
void offerBoardPort(BoardPort& port, const uint8_t* bytes, int count);
