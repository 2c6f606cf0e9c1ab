#include "flash/erase_sequences.h"

#include "flash/flash_pages.h"
#include "flash/flash_states.h"
#include "flash/programming.h"
#include "link/frames.h"
#include "link/reply_parser.h"
#include "link/target_state.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"

namespace {
TargetState& ts = targetState;

// Held after each erase frame, before the erase's reply is read.
constexpr int ErasePauseMilliseconds = 1000;

constexpr uint8_t programPageOrder[] = {WindowFlashPage, LowFlashPage, HighFlashPage};
constexpr int ProgramPageCount = sizeof programPageOrder;

void selectPage(uint8_t page, ReplyState state)
{
    selectedPage() = page;
    armReplyState(state);
    sendFrame(PageSelectFrame);
}

void eraseSelectedPage(ReplyState next)
{
    sendFrame(ErasePageFrame);
    platform().pause(ErasePauseMilliseconds);
    ts.replyState = next;
}

void endErase(int noticeId)
{
    selectedPage() = WindowFlashPage;
    endFlashTransaction(noticeId);
}

// The program page just erased: select the next, or end the sequence, going
// on into programming when "Delete Program and program new" asked for it.
void advanceProgramErase()
{
    for (int i = 0; i + 1 < ProgramPageCount; ++i) {
        if (selectedPage() == programPageOrder[i]) {
            selectedPage() = programPageOrder[i + 1];
            ts.replyState = ReplyState::EraseIssue;
            sendFrame(PageSelectFrame);
            return;
        }
    }
    if (ts.programAfterErase == 0) {
        endErase(DialogProgramDeleted);
        return;
    }
    selectedPage() = WindowFlashPage;
    ts.programAfterErase = 0;
    ts.replyState = ReplyState::Programming;
    continueProgramming();
}

void takeEraseStep()
{
    switch (ts.replyState) {
    case ReplyState::EraseIssue:
        eraseSelectedPage(ReplyState::EraseAdvance);
        break;
    case ReplyState::EraseAdvance:
        advanceProgramErase();
        break;
    case ReplyState::EraseParameterIssue:
        eraseSelectedPage(ReplyState::EraseParameterDone);
        break;
    case ReplyState::EraseParameterDone:
        endErase(DialogParameterBlockDeleted);
        break;
    default:
        break;
    }
}
} // namespace

void startProgramErase() { selectPage(WindowFlashPage, ReplyState::EraseIssue); }

void startParameterBlockErase() { selectPage(ParameterBlockPage, ReplyState::EraseParameterIssue); }

int32_t readEraseReply(const uint8_t* buffer, int32_t count)
{
    const TailEvent event = gatherTail(buffer, count, true);
    if (event == TailEvent::ErrorCode) {
        ts.programAfterErase = 0;
        endErase(DialogEraseError);
    }
    if (event == TailEvent::Done) takeEraseStep();
    if (event == TailEvent::StopReport) startStopSequence();
    return tailResult(event, count);
}
