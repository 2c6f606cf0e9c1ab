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

void drainSerialLink()
{
    while (serialReadByte(serialLink, &replyBuffer[replyCount]) == 1) {
        replyCount = replyCount + 1;
        replyCount = handleReplyByte(replyBuffer, replyCount);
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
