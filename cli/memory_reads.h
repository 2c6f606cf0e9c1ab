#pragma once
// Target memory read in blocks as large as the monitor allows, and the page
// register written through the window's command, for the dump and for verifying.

#include <cstdint>

#include "cli/job.h"

// `count` bytes (1 to LargestReadBlock) read at `address` in one frame: they
// land in the target state's dumpBytes. The reply is those bytes and a tail
// right after them; a longer one (a byte of noise, a tail too many) would
// put every byte after the extra ones in the wrong place, so nothing of it
// is taken. `page`, the page selected, names the place in the messages
// (PP:AAAA). False after a message.
bool readMemoryBlock(Job& job, uint16_t address, int count, uint8_t page = 0);

// "Set memory bank" with `page`. False after a message.
bool selectPageRegister(Job& job, uint8_t page);

// A wait's end as a job's result: a time-out or an outcome fails it (after its
// message), and so does an error tail, which `what` ("the write at 2000")
// names.
bool replyAccepted(Job& job, WaitEnd end, const char* what);

// The page register's value, read at 0030. False after a message.
bool readPageRegister(Job& job, uint8_t& page);

// Runs `body`, which may select flash pages, and leaves the page register as
// it found it: read first, written back after, but not once a wait failed
// (an interruption came, the target is gone or silent); then a page the
// body left selected is named. The body's status, or the failure's.
int withPageRegisterKept(Job& job, const std::function<int(Job&)>& body);
