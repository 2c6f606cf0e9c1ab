#pragma once
// Target memory read and the page register written through the window's
// memory commands, for the dump and for verifying.

#include <cstdint>

#include "cli/job.h"

// "&Display Memory" at `address`: its 100 bytes land in the target state's dumpBytes.
// False after a message.
bool readMemoryBlock(Job& job, uint16_t address);

// "Set memory bank" with `page`. False after a message.
bool selectPageRegister(Job& job, uint8_t page);

// A wait's end as a job's result: a time-out or an outcome fails it (after its
// message), and so does an error tail, which `what` ("the write at 2000")
// names.
bool replyAccepted(Job& job, WaitEnd end, const char* what);
