#include "link/frames.h"

#include <cstring>
#include <initializer_list>

#include "link/serial_link.h"
#include "link/target.h"

namespace {
template <int N>
void setFrame(uint8_t (&frame)[N], std::initializer_list<uint8_t> bytes)
{
    std::memset(frame, 0, N);
    std::memcpy(frame, bytes.begin(), bytes.size());
}
} // namespace

Frames::Frames()
{
    setFrame(ReadByteFrame, {ReadByte, 0x00, 0x00});
    setFrame(PartIdFrame, {ReadWord, 0x00, 0x00});
    setFrame(BreakpointAddressFrame, {WriteWord, 0x00, 0x26, 0x00, 0x00});
    setFrame(BankSelectFrame, {WriteByte, 0x00, 0x30, 0x00});
    setFrame(WriteByteFrame, {WriteByte, 0x00, 0xD2, 0x00});
    setFrame(PageSelectFrame, {WriteByte, 0x00, 0x30, 0x3C});
    setFrame(ReadBlockFrame, {ReadBlock, 0x00, 0x00, FullReadBlockCount});
    setFrame(WriteBlockFrame, {WriteBlock});
}

void setFrameAddress(const Target& target, uint8_t* frame, const uint8_t* source)
{
    const unsigned address = ((source[0] << 8 | source[1]) + target.targetState.codeByteIndex) & 0xFFFF;
    frame[1] = static_cast<uint8_t>(address >> 8);
    frame[2] = static_cast<uint8_t>(address);
}

void sendFrame(Target& target, const uint8_t* frame, int length)
{
    ++target.framesSent;
    answerDue(target);
    serialWrite(target.serialLink, frame, length);
}
