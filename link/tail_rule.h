#pragma once
// The tail rule that every tail-reading state follows, whichever layer owns
// it: what the held bytes are when read as a reply tail (error code, status,
// '>'), and the stop sequence that a stop report starts.

#include <cstdint>

struct Target;

enum class TailEvent : uint8_t {
    Gathering,   // keep the bytes: the tail is not complete
    Dropped,     // drop them: no tail, or a tail without its prompt
    ErrorCode,   // an error code as the first byte (only when errors end the state)
    Done,        // complete tail with status 0x00
    StopReport,  // complete tail with status 0x02, 0x04, 0x08 or 0x0C
    OtherStatus, // complete tail with any other status: no action
};

// With `errorsEnd` an error code is reported at the first byte; without it
// the tail is read as if the code were 0xE0. More than three bytes held (a
// tail state armed over a broken register block) are stale: they are dropped
// but for the newest, which is moved to the front and read as a tail's first
// byte; `count` then says 1.
TailEvent gatherTail(uint8_t* buffer, int32_t& count, bool errorsEnd);

// The result a tail-reading state returns for an event it has acted on.
int32_t tailResult(TailEvent event, int32_t count);

// A stop report with `status`: send ReadRegistersFrame, remember the
// registers shown, and read the new register block.
void startStopSequence(Target& target, uint8_t status);
