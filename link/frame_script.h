#pragma once
// A short run of monitor frames, each sent once the reply to the one before
// is complete: the frame, the data bytes its reply carries (none for a
// write) and the reply tail. The stepping sequences save, arm and put back
// the breakpoint with one; the window's watch list reads its values with one;
// the board's checksums load and run their routine with one.

#include <cstdint>
#include <initializer_list>

struct Target;

constexpr int ScriptFrameSize = 5;
constexpr int ScriptCapacity = 48;

struct ScriptFrame {
    uint8_t bytes[ScriptFrameSize];
    // A longer frame (a block write) is held by whoever added it.
    const uint8_t* heldBytes;
    uint16_t length;
    uint16_t replyBytes; // the data bytes before the tail
    uint8_t* into;       // where they go
};

// Called when the last tail came; `errorCode` is the first error code of a
// tail, 0 when every frame was taken.
using ScriptDone = void (*)(Target& target, uint8_t errorCode);

struct FrameScript {
    ScriptFrame frames[ScriptCapacity];
    int count = 0;
    int next = 0;     // the frame whose reply is read; -1 for the tail before the first
    int received = 0; // its data bytes so far
    uint8_t errorCode = 0;
    ScriptDone done = nullptr;
};

// Empties the target's script before frames are added.
void clearScript(Target& target);
// One frame of at most five bytes; `replyBytes` data bytes of its reply go to `into`.
void addScriptFrame(Target& target, std::initializer_list<uint8_t> bytes, int replyBytes = 0,
                    uint8_t* into = nullptr);
// A frame of any length, whose bytes stay where they are until it was sent.
void addHeldScriptFrame(Target& target, const uint8_t* bytes, int length);
// Sends the first frame; `done` follows the last tail. Right after a stop
// sequence (`afterStop`), whose outcome comes at the last code byte, the
// first frame waits for that read's tail. A script without frames is done
// once nothing is due.
void runScript(Target& target, ScriptDone done, bool afterStop);

// True while a script's replies are due.
bool scriptRunning(const Target& target);

void registerScriptStates(Target& target);
