#pragma once
// The serial link to the board's monitor: opened once, raw 8N1 at 115200 baud
// with no flow control; reads never wait and take at most one byte.

#include <cstdint>

#include "platform/event_wait.h"

// An open port; what it holds is the operating system's backend's business.
struct SerialPort;
using SerialLink = SerialPort*;
constexpr SerialLink InvalidSerialLink = nullptr;

// Opens COM n for the port character n ('1' is the first serial port).
SerialLink openSerialLink(char portCharacter);
// Opens the serial device at `path` (a USB adapter, a pseudo-terminal) for
// exclusive use; a device another program holds is refused untouched. Bytes
// that were waiting before are dropped: they are not this job's replies.
SerialLink openSerialLinkAt(const char* path);
void configureSerialPort(SerialLink link, int baudRate);
// Closes the port and releases the link; InvalidSerialLink is left alone.
void closeSerialLink(SerialLink link);

// Hands over every byte, in order, in one call; returns the count written.
// Without an open link nothing is written and nothing is read.
int serialWrite(SerialLink link, const uint8_t* bytes, int count);
// Stores one received byte and returns 1, or returns 0 at once when none is there.
int serialReadByte(SerialLink link, uint8_t* destination);
// Waits at most `milliseconds` for a byte to arrive; true when one is there.
// Once the line is gone, false at once.
bool serialWaitReadable(SerialLink link, int milliseconds);
// What a wait on the link waits on, for waitForHandles: ready when a byte
// came or the line went away. NoWaitHandle without a link.
WaitHandle serialWaitHandle(SerialLink link);
// Null while the line is there; once a read, a write or a wait found it gone
// (the board's end closed, the adapter unplugged), why, in the system's words.
// A gone line stays gone: reads return 0 at once and writes write nothing.
const char* serialLineGone(SerialLink link);

// The device path for the port character n.
const char* serialDevicePath(char portCharacter);
// Why the last opening failed, in the system's words.
const char* serialOpenError();
