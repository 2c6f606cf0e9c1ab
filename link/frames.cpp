#include "link/frames.h"

#include <cstring>
#include <initializer_list>

#include "link/serial_link.h"
#include "link/target_state.h"

uint8_t ReadByteFrame[3];
uint8_t PartIdFrame[3];
uint8_t BreakpointAddressFrame[5];
uint8_t BankSelectFrame[4];
uint8_t WriteByteFrame[4];
uint8_t PageSelectFrame[4];
uint8_t ReadBlockFrame[4];
uint8_t WriteBlockFrame[WriteBlockFrameSize];

namespace {
template <int N>
void setFrame(uint8_t (&frame)[N], std::initializer_list<uint8_t> bytes)
{
    std::memset(frame, 0, N);
    std::memcpy(frame, bytes.begin(), bytes.size());
}

struct StartContents {
    StartContents() { resetFrames(); }
} startContents;
} // namespace

void resetFrames()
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

void setFrameAddress(uint8_t* frame, const uint8_t* source)
{
    const unsigned address = ((source[0] << 8 | source[1]) + targetState.codeByteIndex) & 0xFFFF;
    frame[1] = static_cast<uint8_t>(address >> 8);
    frame[2] = static_cast<uint8_t>(address);
}

void sendFrame(const uint8_t* frame, int length) { serialWrite(serialLink, frame, length); }
