#include "link/frame_script.h"

#include <algorithm>

#include "link/frames.h"
#include "link/reply_handlers.h"
#include "link/reply_parser.h"
#include "link/tail_rule.h"
#include "link/target.h"

namespace {
void sendNext(Target& target)
{
    FrameScript& script = target.script;
    const ScriptFrame& frame = script.frames[script.next];
    script.received = 0;
    target.targetState.replyState = frame.replyBytes > 0 ? ReplyState::ScriptData : ReplyState::ScriptTail;
    sendFrame(target, frame.heldBytes != nullptr ? frame.heldBytes : frame.bytes, frame.length);
}

void finish(Target& target)
{
    FrameScript& script = target.script;
    target.targetState.replyState = ReplyState::Idle;
    if (script.done != nullptr) script.done(target, script.errorCode);
}

int32_t readScriptData(Target& target, uint8_t* buffer, int32_t)
{
    FrameScript& script = target.script;
    const ScriptFrame& frame = script.frames[script.next];
    frame.into[script.received++] = buffer[0];
    if (script.received == frame.replyBytes) target.targetState.replyState = ReplyState::ScriptTail;
    return 0;
}

// Any complete tail ends a frame's reply; the first error code is kept.
int32_t readScriptTail(Target& target, uint8_t* buffer, int32_t count)
{
    const TailEvent event = gatherTail(buffer, count, false);
    if (event == TailEvent::Gathering || event == TailEvent::Dropped) return tailResult(event, count);
    FrameScript& script = target.script;
    if (script.errorCode == 0 && isErrorCode(buffer[0])) script.errorCode = buffer[0];
    if (++script.next < script.count) {
        sendNext(target);
    } else {
        finish(target);
    }
    return 0;
}

constexpr ReplyHandlerRow scriptStates[] = {
    {ReplyState::ScriptData, readScriptData},
    {ReplyState::ScriptTail, readScriptTail},
};
} // namespace

void clearScript(Target& target) { target.script.count = 0; }

void addScriptFrame(Target& target, std::initializer_list<uint8_t> bytes, int replyBytes, uint8_t* into)
{
    FrameScript& script = target.script;
    if (script.count == ScriptCapacity) return;
    ScriptFrame& frame = script.frames[script.count++];
    frame.length = static_cast<uint16_t>(std::min<size_t>(bytes.size(), ScriptFrameSize));
    std::copy_n(bytes.begin(), frame.length, frame.bytes);
    frame.heldBytes = nullptr;
    frame.replyBytes = static_cast<uint16_t>(replyBytes);
    frame.into = into;
}

void addHeldScriptFrame(Target& target, const uint8_t* bytes, int length)
{
    FrameScript& script = target.script;
    if (script.count == ScriptCapacity) return;
    ScriptFrame& frame = script.frames[script.count++];
    frame.heldBytes = bytes;
    frame.length = static_cast<uint16_t>(length);
    frame.replyBytes = 0;
    frame.into = nullptr;
}

void runScript(Target& target, ScriptDone done, bool afterStop)
{
    FrameScript& script = target.script;
    script.next = afterStop ? -1 : 0;
    script.errorCode = 0;
    script.done = done;
    armReplyState(target, ReplyState::ScriptTail);
    if (afterStop) return;
    if (script.count == 0) {
        finish(target);
        return;
    }
    sendNext(target);
}

bool scriptRunning(const Target& target)
{
    const ReplyState state = target.targetState.replyState;
    return state == ReplyState::ScriptData || state == ReplyState::ScriptTail;
}

void registerScriptStates(Target& target) { registerReplyStates(target, scriptStates); }
