#include "flash/flash_states.h"

#include "flash/erase_sequences.h"
#include "flash/monitor_upload.h"
#include "flash/programming.h"
#include "link/target_state.h"
#include "platform/platform.h"

int32_t handleFlashReplyByte(uint8_t* buffer, int32_t count)
{
    switch (targetState.replyState) {
    case ReplyState::Programming:
        return readProgrammingReply(buffer, count);
    case ReplyState::EraseIssue:
    case ReplyState::EraseAdvance:
    case ReplyState::EraseParameterIssue:
    case ReplyState::EraseParameterDone:
        return readEraseReply(buffer, count);
    case ReplyState::UploadBlock:
    case ReplyState::UploadSkip:
    case ReplyState::UploadTail:
        return readUploadByte(buffer[0]);
    default:
        return 0;
    }
}

void abandonFlashTransaction() { abandonUpload(); }

void endFlashTransaction(int noticeId, const char* message)
{
    targetState.replyState = ReplyState::Idle;
    showNotice(noticeId, message);
}
