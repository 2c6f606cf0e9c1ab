#pragma once
// One wait over everything that can wake the program: the serial port, an
// interruption (a signal, or the console's Ctrl-C on Windows) and, in the
// window, the window system. Nothing sleeps a fixed pause and nothing spins.
// One backend file per operating system.

#include <cstdint>

// What a wait can wait on: a descriptor on POSIX, an event's HANDLE on
// Windows. NoWaitHandle stands for nothing and is passed over.
using WaitHandle = intptr_t;
constexpr WaitHandle NoWaitHandle = -1;

// Waits until one of the `count` handles is ready (readable, hung up or
// failed; signalled on Windows) or `milliseconds` have passed (negative:
// without a limit). Returns the index of a ready handle, or -1 when the time
// passed first.
int waitForHandles(const WaitHandle* handles, int count, int milliseconds);
