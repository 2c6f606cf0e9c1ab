#include "link/debug_commands.h"

#include "link/frames.h"
#include "link/reply_parser.h"
#include "link/target_state.h"
#include "platform/platform.h"

// Each command that arms a state does so before it fills in and sends its
// frame: a dropped upload has put the read count back by then, and a dropped
// stop sequence no longer shifts the address.
namespace {
TargetState& ts = targetState;
}

void runTarget() { sendFrame(RunFrame); }

void haltTarget() { sendFrame(HaltFrame); }

void singleStep() { sendFrame(StepFrame); }

void resetTarget()
{
    sendFrame(ResetFrame);
    platform().pause(500);
    sendFrame(WakeUpByte);
}

void readPartId()
{
    PartIdFrame[1] = 0x00;
    PartIdFrame[2] = 0x1A;
    armReplyState(ReplyState::AwaitPartId);
    sendFrame(PartIdFrame);
}

void readRegisters()
{
    armReplyState(ReplyState::AwaitRegisters);
    sendFrame(ReadRegistersFrame);
}

void listCode()
{
    ts.listingCount = 0;
    armReplyState(ReplyState::AwaitListing);
    setFrameAddress(ReadBlockFrame, &ts.registers.bytes[PcOffset]);
    sendFrame(ReadBlockFrame);
}

void setPcToEntry() { sendFrame(WritePcFrame); }

void clearCcr() { sendFrame(WriteCcrFrame); }

void displayMemory()
{
    ts.dumpCount = 0;
    armReplyState(ReplyState::AwaitMemoryDump);
    setFrameAddress(ReadBlockFrame, ts.dumpAddress);
    sendFrame(ReadBlockFrame);
}

void setBreakpoint()
{
    const auto address = static_cast<uint32_t>(ts.breakpointAddress);
    BreakpointAddressFrame[3] = static_cast<uint8_t>(address >> 8);
    BreakpointAddressFrame[4] = static_cast<uint8_t>(address);
    armReplyState(ReplyState::ArmBreakpoint1);
    sendFrame(BreakpointAddressFrame);
}

void selectMemoryBank()
{
    BankSelectFrame[3] = ts.bankValue[1];
    armReplyState(ReplyState::SwallowReplyByte);
    sendFrame(BankSelectFrame);
}

void writeMemoryByte()
{
    WriteByteFrame[1] = ts.writeAddress[0];
    WriteByteFrame[2] = ts.writeAddress[1];
    WriteByteFrame[3] = ts.writeValue[1];
    armReplyState(ReplyState::SwallowReplyByte);
    sendFrame(WriteByteFrame);
}
