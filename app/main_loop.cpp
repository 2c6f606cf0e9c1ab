#include "app/main_loop.h"

#include "app/job_title.h"
#include "flash/flash_target.h"
#include "link/reply_parser.h"
#include "link/serial_link.h"
#include "link/timed_steps.h"
#include "platform/platform.h"

namespace {
constexpr int PassPauseMilliseconds = 50;
}

bool runMainLoopPass(FlashTarget& target)
{
    if (target.targetState.quitRequested != 0) return false;
    // The look at the queue also paints and moves the window; a message
    // waits there while a step holds commands.
    if (platform().peekMessage() && !commandsHeld(target)) {
        const Message message = platform().takeMessage();
        platform().dispatchMessage(message);
    }
    runDueSteps(target);
    drainSerialLink(target);
    showJobInTitle(target);
    serialWaitReadable(target.serialLink, millisecondsToNextStep(target, PassPauseMilliseconds));
    return true;
}

void runMainLoop(FlashTarget& target)
{
    while (runMainLoopPass(target)) {
    }
}
