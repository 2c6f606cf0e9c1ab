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

// Where `page` stands in the order of the program erase, from 0.
int orderOf(uint8_t page)
{
    int position = 0;
    while (position + 1 < static_cast<int>(sizeof programPageOrder) && programPageOrder[position] != page) ++position;
    return position;
}

// The pages of the order that the program erase takes: 3, or 4 with the parameter block.
int orderedPages(const FlashTarget& target) { return target.parameterBlock ? 4 : 3; }

bool erases(const FlashTarget& target, int position)
{
    return (target.keptPages & (1u << (programPageOrder[position] - WindowFlashPage))) == 0;
}

// The first position from `position` on whose page is erased; orderedPages when none is.
int nextErased(const FlashTarget& target, int position)
{
    while (position < orderedPages(target) && !erases(target, position)) ++position;
    return position;
}

// The program page just erased: select the next, or end the sequence, going
// on into programming when "Delete Program and program new" asked for it.
void advanceProgramErase(FlashTarget& target)
{
    uint8_t& page = selectedPage(target.frames);
    const int next = nextErased(target, orderOf(page) + 1);
    if (next < orderedPages(target)) {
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

int programErasePageCount(const FlashTarget& target)
{
    int count = 0;
    for (int position = 0; position < orderedPages(target); ++position) count += erases(target, position) ? 1 : 0;
    return count;
}

int programErasePosition(const FlashTarget& target, uint8_t page)
{
    int position = 0;
    for (int before = 0; before < orderOf(page); ++before) position += erases(target, before) ? 1 : 0;
    return position;
}

void startProgramErase(FlashTarget& target)
{
    selectPage(target, programPageOrder[nextErased(target, 0)], ReplyState::EraseIssue);
}

void startParameterBlockErase(FlashTarget& target)
{
    selectPage(target, ParameterBlockPage, ReplyState::EraseParameterIssue);
}

void registerEraseStates(FlashTarget& target) { registerReplyStates(target, eraseStates, abandonErase); }
