#include "flash/flash_progress.h"

#include "flash/erase_sequences.h"
#include "flash/flash_pages.h"
#include "flash/flash_target.h"
#include "flash/monitor_upload.h"
#include "flash/programming.h"

namespace {
// The block on its way counts once its reply is in. A block of page 3D
// names its offset, the cell past 10000 it came from.
FlashProgress programmingProgress(const FlashTarget& target)
{
    const uint8_t* block = target.frames.WriteBlockFrame;
    const FlashImage& image = target.flashImage;
    const int32_t address = block[1] << 8 | block[2];
    const bool banked = image.programmingPage == ParameterBlockPage && address >= PageWindowFirst;
    const int32_t sent = banked ? ParameterBlockCells + (address - PageWindowFirst) : address;
    const int32_t cursor = image.programmingCursor;
    return {"programming", presentCellsBelow(image, sent < cursor ? sent : cursor),
            presentCellsBelow(image, programmingEnd(target)), 0};
}

// The pages before the one selected are erased.
FlashProgress eraseProgress(const FlashTarget& target, bool programPages)
{
    const uint8_t page = target.frames.PageSelectFrame[3];
    if (!programPages) return {"erasing", 0, 1, page};
    return {"erasing", programErasePosition(target, page), programErasePageCount(target), page};
}

FlashProgress uploadProgress(const FlashTarget& target)
{
    const uint8_t* address = target.targetState.dumpAddress;
    const long read = (address[0] << 8 | address[1]) - UploadStart;
    return {"uploading", read < 0 ? 0 : read > UploadBytes ? UploadBytes : read, UploadBytes, 0};
}
} // namespace

FlashProgress flashProgress(const FlashTarget& target)
{
    switch (target.targetState.replyState) {
    case ReplyState::Programming:
        return programmingProgress(target);
    case ReplyState::EraseIssue:
    case ReplyState::EraseAdvance:
        return eraseProgress(target, true);
    case ReplyState::EraseParameterIssue:
    case ReplyState::EraseParameterDone:
        return eraseProgress(target, false);
    case ReplyState::UploadBlock:
    case ReplyState::UploadSkip:
    case ReplyState::UploadTail:
        return uploadProgress(target);
    default:
        return {nullptr, 0, 0, 0};
    }
}

void tellFlashProgress(const FlashTarget& target)
{
    if (target.progressReceiver) target.progressReceiver(flashProgress(target));
}
