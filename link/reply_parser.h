#pragma once
// The reply parser: hands each byte the monitor sends to the layer that owns
// the current reply state, and lets a command arm the state for its reply.

#include <cstdint>

#include "link/target_state.h"

struct Target;

// Called once per received byte; `count` bytes are held in `buffer`, the
// newest at count - 1. Returns how many to keep (at most 99).
int32_t handleReplyByte(Target& target, uint8_t* buffer, int32_t count);

// A command arms the state for its reply, abandoning whatever transaction
// was under way.
void armReplyState(Target& target, ReplyState state);

// Reads at most one byte from the target's link into its reply buffer and
// hands it to the parser; returns the byte, or -1 when the driver held none.
int takeReplyByte(Target& target);

// Hands every byte the driver holds to the parser, one at a time.
void drainSerialLink(Target& target);
