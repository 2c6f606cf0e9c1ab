#pragma once
// The frames the monitor knows, by their command byte: an independent
// reading of the protocol for the fuzz targets to hold both sides to.

#include <cstdint>

// The length of the frame that starts with `head` (`have` bytes of it
// known): 0 while more of its head is needed to tell, -1 for a command byte
// the monitor does not know.
int monitorFrameLength(const uint8_t* head, int have);

// A reply ends with a tail: an error code (0xE0 none, 0xE1 to 0xE6 or 0xE9),
// a status and the prompt '>'.
bool endsWithTail(const uint8_t* reply, int count);
