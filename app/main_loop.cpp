#include "app/main_loop.h"

#include "link/reply_parser.h"
#include "link/serial_link.h"
#include "link/target.h"
#include "platform/platform.h"

namespace {
constexpr int PassPauseMilliseconds = 50;
}

bool runMainLoopPass(Target& target)
{
    if (target.targetState.quitRequested != 0) return false;
    if (platform().peekMessage()) {
        const Message message = platform().takeMessage();
        platform().dispatchMessage(message);
    }
    drainSerialLink(target);
    // The pause ends early when a byte arrives, so a monitor round trip does
    // not wait for the next pass.
    serialWaitReadable(target.serialLink, PassPauseMilliseconds);
    return true;
}

void runMainLoop(Target& target)
{
    while (runMainLoopPass(target)) {
    }
}
