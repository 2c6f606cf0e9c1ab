#pragma once
// One target: what the commands, the reply parser, the views and the
// sequences above them know of one board and the link to it. Every function
// that works on a target is handed it.

#include <cstdint>
#include <functional>

#include "decoder/instruction_decoder.h"
#include "link/board_activity.h"
#include "link/frame_script.h"
#include "link/frames.h"
#include "link/outcome.h"
#include "link/reply_handlers.h"
#include "link/serial_link.h"
#include "link/stepping.h"
#include "link/target_state.h"
#include "link/timed_steps.h"
#include "link/watch_list.h"
#include "link/window_watchpoint.h"

constexpr int ReplyBufferSize = 100;

struct Target {
    TargetState targetState{};
    // The decoder of the instruction at PC, fed by the stop sequence; its text
    // is the register view's instruction line.
    InstructionDecoder pcDecoder{};
    // The PC whose instruction the decoder holds; -1 while none is complete.
    int32_t pcInstructionAddress = -1;
    Frames frames;
    SerialLink serialLink = InvalidSerialLink;
    // Frames sent so far: a new one asks for a new reply.
    uint32_t framesSent = 0;
    // The bytes received and not yet consumed by the parser.
    uint8_t replyBuffer[ReplyBufferSize]{};
    int32_t replyCount = 0;
    ReplyHandlers handlers;
    TimedSteps timedSteps;
    // The frames a sequence sends one after another, and the stepping under way.
    FrameScript script;
    Stepping stepping;
    // The window's watched values and its watchpoint.
    WatchList watches;
    WindowWatchpoint watchpoint;
    // What the replies tell of the board: running, silent.
    BoardActivity activity;
    // Where the outcomes go; unset, they go nowhere.
    std::function<void(const Outcome&)> outcomeReceiver;

    // With the debug and script states registered.
    Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
};

void reportOutcome(Target& target, const Outcome& outcome);
