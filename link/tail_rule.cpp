#include "link/tail_rule.h"

#include "link/frames.h"
#include "link/target.h"

TailEvent gatherTail(uint8_t* buffer, int32_t& count, bool errorsEnd)
{
    if (count > 3) {
        buffer[0] = buffer[count - 1];
        count = 1;
    }
    const uint8_t code = buffer[0];
    if (isErrorCode(code) && errorsEnd) return TailEvent::ErrorCode;
    if (code != ReplyTail::NoError && !isErrorCode(code)) return TailEvent::Dropped;
    if (count < 3) return TailEvent::Gathering;
    if (buffer[2] != ReplyTail::Prompt) return TailEvent::Dropped;
    if (buffer[1] == ReplyTail::Done) return TailEvent::Done;
    if (isStopStatus(buffer[1])) return TailEvent::StopReport;
    return TailEvent::OtherStatus;
}

int32_t tailResult(TailEvent event, int32_t count)
{
    return event == TailEvent::Gathering ? count : 0;
}

void startStopSequence(Target& target, uint8_t status)
{
    sendFrame(target, ReadRegistersFrame);
    target.targetState.replyState = ReplyState::AwaitStopRegisters;
    target.targetState.codeByteIndex = 0;
    target.targetState.stopStatus = status;
    target.pcInstructionAddress = -1;
    rememberRegisters(target.targetState);
}
