#include "link/reply_parser.h"

#include "link/serial_link.h"
#include "link/target.h"

int32_t handleReplyByte(Target& target, uint8_t* buffer, int32_t count)
{
    const ReplyHandler read = target.handlers.read[static_cast<int>(target.targetState.replyState)];
    return read != nullptr ? read(target, buffer, count) : 0;
}

void armReplyState(Target& target, ReplyState state)
{
    for (int i = 0; i < target.handlers.layers; ++i) target.handlers.abandon[i](target);
    target.targetState.codeByteIndex = 0;
    target.targetState.replyState = state;
}

int takeReplyByte(Target& target)
{
    const int32_t index = target.replyCount;
    if (serialReadByte(target.serialLink, &target.replyBuffer[index]) != 1) return -1;
    const uint8_t received = target.replyBuffer[index];
    const uint32_t framesBefore = target.framesSent;
    target.replyCount = handleReplyByte(target, target.replyBuffer, index + 1);
    answerCame(target, target.framesSent != framesBefore || target.targetState.replyState != ReplyState::Idle ||
                           target.replyCount != 0);
    return received;
}

void drainSerialLink(Target& target)
{
    while (takeReplyByte(target) >= 0) {
    }
}
