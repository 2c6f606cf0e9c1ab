#include "flash/erase_sequences.h"

#include "flash/flash_pages.h"
#include "flash/flash_progress.h"
#include "flash/flash_target.h"
#include "flash/programming.h"
#include "link/frames.h"
#include "link/reply_parser.h"
#include "link/tail_rule.h"
#include "link/timed_steps.h"

namespace {
// A page erase of a real part takes well under a second; a reply tail that
// has not come by then will not come.
constexpr int EraseReplyLimitMilliseconds = 3000;

// The program pages, then the parameter block when the target asks for it.
constexpr uint8_t programPageOrder[] = {WindowFlashPage, LowFlashPage, HighFlashPage, ParameterBlockPage};

void eraseTimedOut(Target& link);

// Every frame of an erase sequence: its reply tail is due within the limit.
void sendEraseFrame(FlashTarget& target, const uint8_t* frame, int length, ReplyState next)
{
    target.targetState.replyState = next;
    sendFrame(target, frame, length);
    scheduleStep(target, EraseReplyLimitMilliseconds, eraseTimedOut);
}

// The erase of `page` begins with its selection.
void selectPageToErase(FlashTarget& target, uint8_t page, ReplyState next)
{
    selectedPage(target.frames) = page;
    sendEraseFrame(target, target.frames.PageSelectFrame, sizeof target.frames.PageSelectFrame, next);
    tellFlashProgress(target);
}

void selectPage(FlashTarget& target, uint8_t page, ReplyState state)
{
    armReplyState(target, state);
    selectPageToErase(target, page, state);
}

void eraseSelectedPage(FlashTarget& target, ReplyState next)
{
    sendEraseFrame(target, ErasePageFrame, sizeof ErasePageFrame, next);
}

Transaction eraseTransaction(const FlashTarget& target)
{
    const ReplyState state = target.targetState.replyState;
    return state == ReplyState::EraseParameterIssue || state == ReplyState::EraseParameterDone
               ? Transaction::ParameterBlockErase
               : Transaction::ProgramErase;
}

// The outcome names the page the sequence was at; the frames go back to 0x3C.
void endErase(FlashTarget& target, OutcomeKind kind, uint8_t code = 0)
{
    cancelStep(target, eraseTimedOut);
    Outcome outcome{eraseTransaction(target), kind};
    outcome.code = code;
    outcome.page = selectedPage(target.frames);
    selectedPage(target.frames) = WindowFlashPage;
    endFlashTransaction(target, outcome);
}

// The program page just erased: select the next, or end the sequence, going
// on into programming when "Delete Program and program new" asked for it.
void advanceProgramErase(FlashTarget& target)
{
    uint8_t& page = selectedPage(target.frames);
    const int next = programErasePosition(page) + 1;
    if (next < programErasePageCount(target)) {
        selectPageToErase(target, programPageOrder[next], ReplyState::EraseIssue);
        return;
    }
    if (target.programAfterErase == 0) {
        endErase(target, OutcomeKind::Done);
        return;
    }
    cancelStep(target, eraseTimedOut);
    page = WindowFlashPage;
    target.programAfterErase = 0;
    target.targetState.replyState = ReplyState::Programming;
    continueProgramming(target);
}

void takeEraseStep(FlashTarget& target)
{
    switch (target.targetState.replyState) {
    case ReplyState::EraseIssue:
        eraseSelectedPage(target, ReplyState::EraseAdvance);
        break;
    case ReplyState::EraseAdvance:
        advanceProgramErase(target);
        break;
    case ReplyState::EraseParameterIssue:
        eraseSelectedPage(target, ReplyState::EraseParameterDone);
        break;
    case ReplyState::EraseParameterDone:
        endErase(target, OutcomeKind::Done);
        break;
    default:
        break;
    }
}

int32_t readEraseReply(Target& link, uint8_t* buffer, int32_t count)
{
    FlashTarget& target = flashTargetOf(link);
    const TailEvent event = gatherTail(buffer, count, true);
    if (event == TailEvent::ErrorCode) {
        target.programAfterErase = 0;
        endErase(target, OutcomeKind::BoardError, buffer[0]);
    }
    if (event == TailEvent::Done) takeEraseStep(target);
    if (event == TailEvent::StopReport) {
        cancelStep(target, eraseTimedOut);
        startStopSequence(target, buffer[1]);
    }
    return tailResult(event, count);
}

void eraseTimedOut(Target& link)
{
    FlashTarget& target = flashTargetOf(link);
    target.programAfterErase = 0;
    endErase(target, OutcomeKind::TimedOut);
}

// An earlier "Delete Program and program new" that was abandoned never
// programs at the end of a later erase, and its time limit goes with it.
void abandonErase(Target& link)
{
    flashTargetOf(link).programAfterErase = 0;
    cancelStep(link, eraseTimedOut);
}

constexpr ReplyHandlerRow eraseStates[] = {
    {ReplyState::EraseIssue, readEraseReply},
    {ReplyState::EraseAdvance, readEraseReply},
    {ReplyState::EraseParameterIssue, readEraseReply},
    {ReplyState::EraseParameterDone, readEraseReply},
};
} // namespace

int programErasePageCount(const FlashTarget& target) { return target.parameterBlock ? 4 : 3; }

int programErasePosition(uint8_t page)
{
    int position = 0;
    while (position + 1 < static_cast<int>(sizeof programPageOrder) && programPageOrder[position] != page) ++position;
    return position;
}

void startProgramErase(FlashTarget& target) { selectPage(target, WindowFlashPage, ReplyState::EraseIssue); }

void startParameterBlockErase(FlashTarget& target)
{
    selectPage(target, ParameterBlockPage, ReplyState::EraseParameterIssue);
}

void registerEraseStates(FlashTarget& target) { registerReplyStates(target, eraseStates, abandonErase); }
