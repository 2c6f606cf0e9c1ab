#include "flash/programming.h"

#include "flash/flash_image.h"
#include "flash/flash_pages.h"
#include "flash/flash_states.h"
#include "link/frames.h"
#include "link/reply_parser.h"
#include "resources/resource_ids.h"

namespace {
constexpr int MaxBlockBytes = 256;
constexpr int BlockDataOffset = 4; // command, address high, address low, count - 1

// The page of each 16 KiB quarter of the address space.
constexpr uint8_t pageOfQuarter[4] = {LowFlashPage, LowFlashPage, WindowFlashPage, HighFlashPage};

FlashImage& image = flashImage;
} // namespace

bool pageForCell(int32_t cell, bool select)
{
    const uint8_t page = pageOfQuarter[cell >> 14];
    const uint8_t old = image.programmingPage;
    if (select) {
        image.programmingPage = page;
        selectedPage() = page;
    }
    return page != old;
}

int sendNextProgrammingFrame()
{
    int32_t& cursor = image.programmingCursor;
    while (cursor < FlashCellCount && !isPresent(image.cells[cursor])) ++cursor;
    if (cursor == FlashCellCount) return 0;
    // The cursor stays: the next call finds the same cell on the selected page.
    if (pageForCell(cursor, true)) {
        sendFrame(PageSelectFrame);
        return 1;
    }
    const int32_t address = cursor;
    int n = 0;
    do {
        WriteBlockFrame[BlockDataOffset + n] = static_cast<uint8_t>(image.cells[cursor]);
        ++n;
        ++cursor;
    } while (n < MaxBlockBytes && cursor < FlashCellCount && !pageForCell(cursor, false) &&
             isPresent(image.cells[cursor]));
    WriteBlockFrame[1] = static_cast<uint8_t>(address >> 8);
    WriteBlockFrame[2] = static_cast<uint8_t>(address);
    WriteBlockFrame[3] = static_cast<uint8_t>(n - 1);
    sendFrame(WriteBlockFrame, BlockDataOffset + n);
    return 1;
}

void continueProgramming()
{
    if (sendNextProgrammingFrame() == 0) endFlashTransaction(DialogDownloadDone);
}

int32_t readProgrammingReply(const uint8_t* buffer, int32_t count)
{
    const TailEvent event = gatherTail(buffer, count, true);
    if (event == TailEvent::ErrorCode) endFlashTransaction(DialogDownloadError);
    if (event == TailEvent::Done) continueProgramming();
    if (event == TailEvent::StopReport) startStopSequence();
    return tailResult(event, count);
}
