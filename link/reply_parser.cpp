#include "link/reply_parser.h"

#include <cstring>

#include "decoder/hex_text.h"
#include "flash/flash_states.h"
#include "link/frames.h"
#include "platform/platform.h"

TailEvent gatherTail(const uint8_t* buffer, int32_t count, bool errorsEnd)
{
    const uint8_t code = buffer[0];
    if (isErrorCode(code) && errorsEnd) return TailEvent::ErrorCode;
    if (code != ReplyTail::NoError && !isErrorCode(code)) return TailEvent::Dropped;
    if (count < 3) return TailEvent::Gathering;
    // More than three held (a tail state armed over a broken register block):
    // the run is dropped rather than read past its tail.
    if (count > 3 || buffer[2] != ReplyTail::Prompt) return TailEvent::Dropped;
    if (buffer[1] == ReplyTail::Done) return TailEvent::Done;
    if (isStopStatus(buffer[1])) return TailEvent::StopReport;
    return TailEvent::OtherStatus;
}

int32_t tailResult(TailEvent event, int32_t count)
{
    return event == TailEvent::Gathering ? count : 0;
}

void startStopSequence()
{
    sendFrame(ReadRegistersFrame);
    targetState.replyState = ReplyState::AwaitStopRegisters;
    targetState.codeByteIndex = 0;
    rememberRegisters();
}

void armReplyState(ReplyState state)
{
    abandonFlashTransaction();
    targetState.codeByteIndex = 0;
    targetState.programAfterErase = 0;
    targetState.replyState = state;
}

namespace {
TargetState& ts = targetState;

// The step a tail-reading state takes at a complete tail with status 0x00.
void takeDebugStep()
{
    switch (ts.replyState) {
    case ReplyState::AwaitPromptForPage:
        sendFrame(ReadPageFrame);
        ts.replyState = ReplyState::AwaitPage;
        break;
    case ReplyState::AwaitPromptForCodeByte:
        setFrameAddress(ReadByteFrame, &ts.registers.bytes[PcOffset]);
        sendFrame(ReadByteFrame);
        ts.replyState = ReplyState::AwaitCodeByte;
        break;
    case ReplyState::ArmBreakpoint1:
        sendFrame(BreakpointControlFrame);
        ts.replyState = ReplyState::ArmBreakpoint2;
        break;
    case ReplyState::ArmBreakpoint2:
        sendFrame(BreakpointArmFrame);
        ts.replyState = ReplyState::Idle;
        break;
    default:
        break;
    }
}

int32_t readDebugTail(const uint8_t* buffer, int32_t count)
{
    const TailEvent event = gatherTail(buffer, count, false);
    if (event == TailEvent::Done) takeDebugStep();
    if (event == TailEvent::StopReport) startStopSequence();
    return tailResult(event, count);
}

int32_t readRegisterByte(const uint8_t* buffer, int32_t count, ReplyState next)
{
    const int32_t index = count - 1;
    if (index < RegisterBlockSize) ts.registers.bytes[index] = buffer[index];
    if (count < RegisterBlockSize) return count;
    ts.registersValid = 1;
    ts.replyState = next;
    if (next == ReplyState::Idle) requestRepaint();
    return 0;
}

void appendText(char* text, const char* more)
{
    const size_t used = std::strlen(text);
    std::strncat(text, more, InstructionTextSize - 1 - used);
}

// " [ ", each byte of the instruction and a blank, then "]".
void finishInstructionText()
{
    appendText(pcDecoder.instructionText, " [ ");
    for (int i = 0; i < pcDecoder.instructionLength; ++i) {
        appendText(pcDecoder.instructionText, hexByteText(pcDecoder.instructionBytes[i]));
        appendText(pcDecoder.instructionText, " ");
    }
    appendText(pcDecoder.instructionText, "]");
}

int32_t readCodeByte(const uint8_t* buffer)
{
    if (decodeByte(pcDecoder, buffer[0], ts.codeByteIndex) != 0) {
        ts.codeByteIndex += 1;
        ts.replyState = ReplyState::AwaitPromptForCodeByte;
        return 0;
    }
    ts.codeByteIndex = 0;
    finishInstructionText();
    ts.replyState = ReplyState::Idle;
    requestRepaint();
    return 0;
}

// Listing and dump bytes: 100 of them complete the block.
int32_t readBlockByte(uint8_t* block, int32_t& blockCount, const uint8_t* buffer)
{
    if (blockCount < DataBlockSize) block[blockCount++] = buffer[0];
    if (blockCount < DataBlockSize) return 0;
    if (ts.replyState == ReplyState::AwaitListing) {
        std::memcpy(ts.listingAddress, &ts.registers.bytes[PcOffset], 2);
    }
    ts.replyState = ReplyState::Idle;
    requestRepaint();
    return 0;
}
} // namespace

int32_t handleReplyByte(uint8_t* buffer, int32_t count)
{
    switch (ts.replyState) {
    case ReplyState::Idle:
    case ReplyState::AwaitPromptForPage:
    case ReplyState::AwaitPromptForCodeByte:
    case ReplyState::ArmBreakpoint1:
    case ReplyState::ArmBreakpoint2:
        return readDebugTail(buffer, count);
    case ReplyState::AwaitPartId:
        if (count == 1) return 1;
        ts.replyState = ReplyState::Idle;
        return 0;
    case ReplyState::AwaitRegisters:
        return readRegisterByte(buffer, count, ReplyState::Idle);
    case ReplyState::AwaitStopRegisters:
        return readRegisterByte(buffer, count, ReplyState::AwaitPromptForPage);
    case ReplyState::AwaitPage:
        ts.currentPage = buffer[0];
        ts.replyState = ReplyState::AwaitPromptForCodeByte;
        return 0;
    case ReplyState::AwaitCodeByte:
        return readCodeByte(buffer);
    case ReplyState::AwaitListing:
        return readBlockByte(ts.listingBytes, ts.listingCount, buffer);
    case ReplyState::AwaitMemoryDump:
        return readBlockByte(ts.dumpBytes, ts.dumpCount, buffer);
    case ReplyState::SwallowReplyByte:
        ts.replyState = ReplyState::Idle;
        return 0;
    case ReplyState::Programming:
    case ReplyState::EraseIssue:
    case ReplyState::EraseAdvance:
    case ReplyState::EraseParameterIssue:
    case ReplyState::EraseParameterDone:
    case ReplyState::UploadBlock:
    case ReplyState::UploadSkip:
    case ReplyState::UploadTail:
        return handleFlashReplyByte(buffer, count);
    }
    return 0;
}
