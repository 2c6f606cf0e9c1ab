#include "app/main_loop.h"

#include "link/reply_parser.h"
#include "link/serial_link.h"
#include "link/target_state.h"
#include "platform/platform.h"

uint8_t replyBuffer[ReplyBufferSize];
int32_t replyCount = 0;

namespace {
constexpr int PassPauseMilliseconds = 50;
}

void resetMainLoop()
{
    for (uint8_t& byte : replyBuffer) byte = 0;
    replyCount = 0;
}

int takeReplyByte()
{
    const int32_t index = replyCount;
    if (serialReadByte(serialLink, &replyBuffer[index]) != 1) return -1;
    const uint8_t received = replyBuffer[index];
    replyCount = handleReplyByte(replyBuffer, index + 1);
    return received;
}

void drainSerialLink()
{
    while (takeReplyByte() >= 0) {
    }
}

bool runMainLoopPass()
{
    if (targetState.quitRequested != 0) return false;
    if (platform().peekMessage()) {
        const Message message = platform().takeMessage();
        platform().dispatchMessage(message);
    }
    drainSerialLink();
    // The pause ends early when a byte arrives, so a monitor round trip does
    // not wait for the next pass.
    serialWaitReadable(serialLink, PassPauseMilliseconds);
    return true;
}

void runMainLoop()
{
    while (runMainLoopPass()) {
    }
}
