#include "link/debug_states.h"

#include <cstring>

#include "decoder/hex_text.h"
#include "link/frames.h"
#include "link/reply_handlers.h"
#include "link/tail_rule.h"
#include "link/target.h"

namespace {
// The step a tail-reading state takes at a complete tail with status 0x00.
void takeDebugStep(Target& target)
{
    TargetState& ts = target.targetState;
    Frames& frames = target.frames;
    switch (ts.replyState) {
    case ReplyState::AwaitPromptForPage:
        sendFrame(target, ReadPageFrame);
        ts.replyState = ReplyState::AwaitPage;
        break;
    case ReplyState::AwaitPromptForCodeByte:
        setFrameAddress(target, frames.ReadByteFrame, &ts.registers.bytes[PcOffset]);
        sendFrame(target, frames.ReadByteFrame);
        ts.replyState = ReplyState::AwaitCodeByte;
        break;
    case ReplyState::ArmBreakpoint1:
        sendFrame(target, BreakpointControlFrame);
        ts.replyState = ReplyState::ArmBreakpoint2;
        break;
    case ReplyState::ArmBreakpoint2:
        sendFrame(target, BreakpointArmFrame);
        ts.replyState = ReplyState::Idle;
        break;
    default:
        break;
    }
}

int32_t readDebugTail(Target& target, uint8_t* buffer, int32_t count)
{
    const TailEvent event = gatherTail(buffer, count, false);
    if (event == TailEvent::Done || event == TailEvent::StopReport || event == TailEvent::OtherStatus) {
        tailStatusSeen(target, buffer[1]);
    }
    if (event == TailEvent::Done) takeDebugStep(target);
    if (event == TailEvent::StopReport) startStopSequence(target, buffer[1]);
    return tailResult(event, count);
}

int32_t readRegisterByte(Target& target, const uint8_t* buffer, int32_t count, ReplyState next)
{
    TargetState& ts = target.targetState;
    const int32_t index = count - 1;
    if (index < RegisterBlockSize) ts.registers.bytes[index] = buffer[index];
    if (count < RegisterBlockSize) return count;
    ts.registersValid = 1;
    ts.replyState = next;
    if (next == ReplyState::Idle) reportOutcome(target, {Transaction::ReadRegisters, OutcomeKind::Done});
    return 0;
}

int32_t readRegisters(Target& target, uint8_t* buffer, int32_t count)
{
    return readRegisterByte(target, buffer, count, ReplyState::Idle);
}

int32_t readStopRegisters(Target& target, uint8_t* buffer, int32_t count)
{
    return readRegisterByte(target, buffer, count, ReplyState::AwaitPromptForPage);
}

int32_t readPartId(Target& target, uint8_t*, int32_t count)
{
    if (count == 1) return 1;
    target.targetState.replyState = ReplyState::Idle;
    return 0;
}

int32_t readPage(Target& target, uint8_t* buffer, int32_t)
{
    target.targetState.currentPage = buffer[0];
    target.targetState.replyState = ReplyState::AwaitPromptForCodeByte;
    return 0;
}

void appendText(char* text, const char* more)
{
    const size_t used = std::strlen(text);
    std::strncat(text, more, InstructionTextSize - 1 - used);
}

// " [ ", each byte of the instruction and a blank, then "]".
void finishInstructionText(InstructionDecoder& decoder)
{
    appendText(decoder.instructionText, " [ ");
    for (int i = 0; i < decoder.instructionLength; ++i) {
        appendText(decoder.instructionText, hexByteText(decoder.instructionBytes[i]));
        appendText(decoder.instructionText, " ");
    }
    appendText(decoder.instructionText, "]");
}

int32_t readCodeByte(Target& target, uint8_t* buffer, int32_t)
{
    TargetState& ts = target.targetState;
    if (decodeByte(target.pcDecoder, buffer[0], ts.codeByteIndex) != 0) {
        ts.codeByteIndex += 1;
        ts.replyState = ReplyState::AwaitPromptForCodeByte;
        return 0;
    }
    ts.codeByteIndex = 0;
    finishInstructionText(target.pcDecoder);
    target.pcInstructionAddress = ts.registers.bytes[PcOffset] << 8 | ts.registers.bytes[PcOffset + 1];
    ts.replyState = ReplyState::Idle;
    reportOutcome(target, {Transaction::StopSequence, OutcomeKind::Done});
    return 0;
}

// Listing and dump bytes: `length` of them complete the block.
bool blockComplete(Target& target, uint8_t* block, int32_t& blockCount, int32_t length, const uint8_t* buffer)
{
    if (blockCount < length) block[blockCount++] = buffer[0];
    if (blockCount < length) return false;
    target.targetState.replyState = ReplyState::Idle;
    return true;
}

int32_t readListingByte(Target& target, uint8_t* buffer, int32_t)
{
    TargetState& ts = target.targetState;
    if (blockComplete(target, ts.listingBytes, ts.listingCount, DataBlockSize, buffer)) {
        std::memcpy(ts.listingAddress, &ts.registers.bytes[PcOffset], 2);
        reportOutcome(target, {Transaction::ListCode, OutcomeKind::Done});
    }
    return 0;
}

int32_t readDumpByte(Target& target, uint8_t* buffer, int32_t)
{
    TargetState& ts = target.targetState;
    if (blockComplete(target, ts.dumpBytes, ts.dumpCount, ts.dumpLength, buffer)) {
        reportOutcome(target, {Transaction::DisplayMemory, OutcomeKind::Done});
    }
    return 0;
}

int32_t swallowReplyByte(Target& target, uint8_t*, int32_t)
{
    target.targetState.replyState = ReplyState::Idle;
    return 0;
}

constexpr ReplyHandlerRow debugStates[] = {
    {ReplyState::Idle, readDebugTail},
    {ReplyState::AwaitPromptForPage, readDebugTail},
    {ReplyState::AwaitPromptForCodeByte, readDebugTail},
    {ReplyState::ArmBreakpoint1, readDebugTail},
    {ReplyState::ArmBreakpoint2, readDebugTail},
    {ReplyState::AwaitPartId, readPartId},
    {ReplyState::AwaitRegisters, readRegisters},
    {ReplyState::AwaitStopRegisters, readStopRegisters},
    {ReplyState::AwaitPage, readPage},
    {ReplyState::AwaitCodeByte, readCodeByte},
    {ReplyState::AwaitListing, readListingByte},
    {ReplyState::AwaitMemoryDump, readDumpByte},
    {ReplyState::SwallowReplyByte, swallowReplyByte},
};
} // namespace

void registerDebugStates(Target& target) { registerReplyStates(target, debugStates); }
