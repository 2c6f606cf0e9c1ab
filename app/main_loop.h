#pragma once
// The heartbeat: each pass takes at most one window message, hands every
// received byte to the reply parser, then pauses 50 ms, less when a byte
// arrives meanwhile.

#include <cstdint>

constexpr int ReplyBufferSize = 100;

// The bytes received and not yet consumed by the parser.
extern uint8_t replyBuffer[ReplyBufferSize];
extern int32_t replyCount;

void resetMainLoop();

// Reads at most one byte and hands it to the parser; returns the byte, or -1
// when the driver held none.
int takeReplyByte();

// Hands every byte the driver holds to the parser, one at a time.
void drainSerialLink();

// One pass; false once the window is gone and the loop is to end.
bool runMainLoopPass();

void runMainLoop();
