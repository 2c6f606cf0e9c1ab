#include "app/main_loop.h"

#include <limits>

#include "app/job_title.h"
#include "app/lost_line.h"
#include "app/main_window_proc.h"
#include "flash/flash_target.h"
#include "link/reply_parser.h"
#include "link/serial_link.h"
#include "link/timed_steps.h"
#include "platform/event_wait.h"
#include "platform/platform.h"

namespace {
// While a step holds commands, a waiting message would end the window's
// wait at once: the loop waits on the port and the step alone then, at most
// this long, so that the window still paints meanwhile.
constexpr int HeldPassMilliseconds = 50;

// Until the next step is due; without one, only an event ends the wait.
int waitLimit(const FlashTarget& target)
{
    if (target.timedSteps.count == 0) return -1;
    return millisecondsToNextStep(target, std::numeric_limits<int>::max());
}
} // namespace

bool runMainLoopPass(FlashTarget& target, const char* devicePath)
{
    if (target.targetState.quitRequested != 0) return false;
    // The look at the queue also paints and moves the window; a message
    // waits there while a step holds commands.
    const bool messageWaits = platform().peekMessage();
    const bool held = commandsHeld(target);
    if (messageWaits && !held) {
        const Message message = platform().takeMessage();
        if (!talksToBoard(message) || reopenLostLine(target, devicePath)) platform().dispatchMessage(message);
    }
    runDueSteps(target);
    drainSerialLink(target);
    // The window is gone: nothing is left to show or wait for.
    if (target.targetState.quitRequested != 0) return true;
    closeLostLine(target, devicePath);
    showJobInTitle(target);
    const WaitHandle line = serialWaitHandle(target.serialLink);
    if (messageWaits && held) {
        waitForHandles(&line, 1, millisecondsToNextStep(target, HeldPassMilliseconds));
    } else {
        platform().waitForEvent(&line, 1, waitLimit(target));
    }
    return true;
}

void runMainLoop(FlashTarget& target, const char* devicePath)
{
    while (runMainLoopPass(target, devicePath)) {
    }
}
