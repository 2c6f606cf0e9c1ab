#include "link/debug_commands.h"

#include <algorithm>

#include "link/frames.h"
#include "link/reply_parser.h"
#include "link/target.h"
#include "link/timed_steps.h"

// Each command that arms a state does so before it fills in and sends its
// frame: a dropped upload has put the read count back by then, and a dropped
// stop sequence no longer shifts the address.

void runTarget(Target& target) { sendFrame(target, RunFrame); }

void haltTarget(Target& target) { sendFrame(target, HaltFrame); }

void singleStep(Target& target) { sendFrame(target, StepFrame); }

namespace {
// The monitor takes this long to restart before it reads the wake-up byte.
constexpr int ResetWakeUpMilliseconds = 500;

void sendWakeUpByte(Target& target) { sendFrame(target, WakeUpByte); }
} // namespace

void resetTarget(Target& target)
{
    sendFrame(target, ResetFrame);
    scheduleStep(target, ResetWakeUpMilliseconds, sendWakeUpByte, true);
}

void readPartId(Target& target)
{
    target.frames.PartIdFrame[1] = 0x00;
    target.frames.PartIdFrame[2] = 0x1A;
    armReplyState(target, ReplyState::AwaitPartId);
    sendFrame(target, target.frames.PartIdFrame);
}

void readRegisters(Target& target)
{
    armReplyState(target, ReplyState::AwaitRegisters);
    sendFrame(target, ReadRegistersFrame);
}

void listCode(Target& target)
{
    TargetState& ts = target.targetState;
    ts.listingCount = 0;
    armReplyState(target, ReplyState::AwaitListing);
    setFrameAddress(target, target.frames.ReadBlockFrame, &ts.registers.bytes[PcOffset]);
    sendFrame(target, target.frames.ReadBlockFrame);
}

void setPcToEntry(Target& target) { sendFrame(target, WritePcFrame); }

void clearCcr(Target& target) { sendFrame(target, WriteCcrFrame); }

void writePc(Target& target, uint16_t address)
{
    const uint8_t frame[3] = {WritePc, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
    sendFrame(target, frame);
}

void writeCcr(Target& target, uint8_t value)
{
    const uint8_t frame[2] = {WriteCcr, value};
    sendFrame(target, frame);
}

void displayMemory(Target& target)
{
    TargetState& ts = target.targetState;
    ts.dumpCount = 0;
    ts.dumpLength = DataBlockSize;
    armReplyState(target, ReplyState::AwaitMemoryDump);
    setFrameAddress(target, target.frames.ReadBlockFrame, ts.dumpAddress);
    sendFrame(target, target.frames.ReadBlockFrame);
}

void readMemory(Target& target, uint16_t address, int count)
{
    TargetState& ts = target.targetState;
    ts.dumpAddress[0] = static_cast<uint8_t>(address >> 8);
    ts.dumpAddress[1] = static_cast<uint8_t>(address);
    ts.dumpCount = 0;
    ts.dumpLength = std::clamp(count, 1, LargestReadBlock);
    armReplyState(target, ReplyState::AwaitMemoryDump);
    const uint8_t frame[4] = {ReadBlock, ts.dumpAddress[0], ts.dumpAddress[1],
                              static_cast<uint8_t>(ts.dumpLength - 1)};
    sendFrame(target, frame);
}

void setBreakpoint(Target& target)
{
    const auto address = static_cast<uint32_t>(target.targetState.breakpointAddress);
    target.frames.BreakpointAddressFrame[3] = static_cast<uint8_t>(address >> 8);
    target.frames.BreakpointAddressFrame[4] = static_cast<uint8_t>(address);
    armReplyState(target, ReplyState::ArmBreakpoint1);
    sendFrame(target, target.frames.BreakpointAddressFrame);
}

void selectMemoryBank(Target& target)
{
    target.frames.BankSelectFrame[3] = target.targetState.bankValue[1];
    armReplyState(target, ReplyState::SwallowReplyByte);
    sendFrame(target, target.frames.BankSelectFrame);
}

void writeMemoryByte(Target& target)
{
    target.frames.WriteByteFrame[1] = target.targetState.writeAddress[0];
    target.frames.WriteByteFrame[2] = target.targetState.writeAddress[1];
    target.frames.WriteByteFrame[3] = target.targetState.writeValue[1];
    armReplyState(target, ReplyState::SwallowReplyByte);
    sendFrame(target, target.frames.WriteByteFrame);
}
