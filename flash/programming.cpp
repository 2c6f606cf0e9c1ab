#include "flash/programming.h"

#include "flash/flash_image.h"
#include "flash/flash_pages.h"
#include "flash/flash_progress.h"
#include "flash/flash_target.h"
#include "link/frames.h"
#include "link/reply_handlers.h"
#include "link/tail_rule.h"

namespace {
constexpr int MaxBlockBytes = 256;
constexpr int BlockDataOffset = 4; // command, address high, address low, count - 1

// The page of each 16 KiB of the image's cells: the four quarters of the
// address space, then page 3D.
constexpr uint8_t pageOfQuarter[ImageCellCount / FlashPageBytes] = {LowFlashPage, LowFlashPage, WindowFlashPage,
                                                                    HighFlashPage, ParameterBlockPage};

int32_t readProgrammingReply(Target& link, uint8_t* buffer, int32_t count)
{
    FlashTarget& target = flashTargetOf(link);
    const TailEvent event = gatherTail(buffer, count, true);
    if (event == TailEvent::ErrorCode) {
        const uint8_t* block = target.frames.WriteBlockFrame;
        Outcome outcome{Transaction::Programming, OutcomeKind::BoardError};
        outcome.code = buffer[0];
        outcome.address = static_cast<uint16_t>(block[1] << 8 | block[2]);
        endFlashTransaction(target, outcome);
    }
    if (event == TailEvent::Done) continueProgramming(target);
    if (event == TailEvent::StopReport) startStopSequence(target, buffer[1]);
    return tailResult(event, count);
}

constexpr ReplyHandlerRow programmingStates[] = {{ReplyState::Programming, readProgrammingReply}};
} // namespace

int32_t programmingEnd(const FlashTarget& target) { return target.parameterBlock ? ImageCellCount : FlashCellCount; }

bool pageForCell(FlashTarget& target, int32_t cell, bool select)
{
    FlashImage& image = target.flashImage;
    const uint8_t page = pageOfQuarter[cell >> 14];
    const uint8_t old = image.programmingPage;
    if (select) {
        image.programmingPage = page;
        selectedPage(target.frames) = page;
    }
    return page != old;
}

int sendNextProgrammingFrame(FlashTarget& target)
{
    FlashImage& image = target.flashImage;
    uint8_t* frame = target.frames.WriteBlockFrame;
    int32_t& cursor = image.programmingCursor;
    const int32_t end = programmingEnd(target);
    cursor = nextPresentCell(image, cursor, end);
    if (cursor == end) return 0;
    // The cursor stays: the next call finds the same cell on the selected page.
    if (pageForCell(target, cursor, true)) {
        sendFrame(target, target.frames.PageSelectFrame);
        return 1;
    }
    const uint16_t address = boardAddressOfCell(cursor);
    int n = 0;
    do {
        frame[BlockDataOffset + n] = static_cast<uint8_t>(image.cells[cursor]);
        ++n;
        ++cursor;
    } while (n < MaxBlockBytes && cursor < end && !pageForCell(target, cursor, false) &&
             isPresent(image.cells[cursor]));
    frame[1] = static_cast<uint8_t>(address >> 8);
    frame[2] = static_cast<uint8_t>(address);
    frame[3] = static_cast<uint8_t>(n - 1);
    sendFrame(target, frame, BlockDataOffset + n);
    return 1;
}

void continueProgramming(FlashTarget& target)
{
    if (sendNextProgrammingFrame(target) == 0) {
        endFlashTransaction(target, {Transaction::Programming, OutcomeKind::Done});
        return;
    }
    tellFlashProgress(target);
}

void registerProgrammingState(FlashTarget& target) { registerReplyStates(target, programmingStates); }
