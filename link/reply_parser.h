#pragma once
// The reply parser: reads each byte the monitor sends according to the
// current reply state, stores what arrives in the target state and sends the
// next frame of a multi-step transaction.

#include <cstdint>

#include "link/target_state.h"

// Called by the main loop once per received byte; `count` bytes are held in
// `buffer`, the newest at count - 1. Returns how many to keep (at most 99).
int32_t handleReplyByte(uint8_t* buffer, int32_t count);

// What the held bytes are, read as a reply tail (error code, status, '>').
enum class TailEvent : uint8_t {
    Gathering,   // keep the bytes: the tail is not complete
    Dropped,     // drop them: no tail, or a tail without its prompt
    ErrorCode,   // an error code as the first byte (only when errors end the state)
    Done,        // complete tail with status 0x00
    StopReport,  // complete tail with status 0x02, 0x04, 0x08 or 0x0C
    OtherStatus, // complete tail with any other status: no action
};

// The tail rule. With `errorsEnd` an error code is reported at the first byte;
// without it the tail is read as if the code were 0xE0.
TailEvent gatherTail(const uint8_t* buffer, int32_t count, bool errorsEnd);

// The result a tail-reading state returns for an event it has acted on.
int32_t tailResult(TailEvent event, int32_t count);

// A stop report: send ReadRegistersFrame, remember the registers shown, and
// read the new register block.
void startStopSequence();

// A command arms the state for its reply, abandoning whatever transaction
// was under way.
void armReplyState(ReplyState state);
