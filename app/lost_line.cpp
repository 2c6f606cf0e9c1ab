#include "app/lost_line.h"

#include <cstdio>

#include "app/job_title.h"
#include "flash/flash_target.h"
#include "link/frames.h"
#include "link/reply_parser.h"
#include "link/serial_link.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"

namespace {
// The wait ends as soon as the wake-up's answer is in and what it started
// (a fresh board's reset report starts a stop sequence) is done; a board
// silent for this long has answered what it will. The limit only ends the
// wait for a board that never answers, so it is long enough for a board on
// a busy machine or behind a slow adapter.
constexpr int WakeUpQuietMilliseconds = 2000;

// Hands the bytes to the parser until the wake-up's answer is in and what it
// started is done, so that the command's reply is not read as theirs.
void awaitWakeUpAnswer(FlashTarget& target)
{
    const WaitHandle line = serialWaitHandle(target.serialLink);
    bool answered = false;
    while (!(answered && target.targetState.replyState == ReplyState::Idle) &&
           serialLineGone(target.serialLink) == nullptr && waitForHandles(&line, 1, WakeUpQuietMilliseconds) >= 0) {
        for (int byte = takeReplyByte(target); byte >= 0; byte = takeReplyByte(target)) {
            answered = answered || byte == ReplyTail::Prompt;
        }
    }
}
} // namespace

void closeLostLine(FlashTarget& target, const char* devicePath)
{
    const char* reason = serialLineGone(target.serialLink);
    if (reason == nullptr) return;
    // The reason lives with the link: it is written out before the link goes.
    char message[512];
    std::snprintf(message, sizeof message,
                  "The serial line went away (%s: %s). It is opened again at the next command.", devicePath, reason);
    closeSerialLink(target.serialLink);
    target.serialLink = InvalidSerialLink;
    target.replyCount = 0;
    // No reply can come: a sequence under way ends here, an upload's
    // temporary file and an erase's time limit with it.
    armReplyState(target, ReplyState::Idle);
    showJobInTitle(target);
    showNotice(DialogSerialLine, message);
}

bool reopenLostLine(FlashTarget& target, const char* devicePath)
{
    if (target.serialLink != InvalidSerialLink) return true;
    target.serialLink = openSerialLinkAt(devicePath);
    if (target.serialLink == InvalidSerialLink) {
        char message[512];
        std::snprintf(message, sizeof message, "The serial line is still gone (%s: %s). The command was not sent.",
                      devicePath, serialOpenError());
        showNotice(DialogSerialLine, message);
        return false;
    }
    sendFrame(target, WakeUpByte);
    awaitWakeUpAnswer(target);
    return true;
}
