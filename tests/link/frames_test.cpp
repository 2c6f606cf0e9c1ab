#include <gtest/gtest.h>

#include "link/frames.h"
#include "link/target_state.h"
#include "tests/support/pty_peer.h"

namespace {
template <int N>
std::string bytesOf(const uint8_t (&frame)[N])
{
    return hexString(Bytes(frame, frame + N));
}

TEST(Frames, ConstantAndStartContents)
{
    resetFrames();
    const std::pair<std::string, std::string> table[] = {
        {bytesOf(WakeUpByte), "0D"},
        {bytesOf(RunFrame), "B1"},
        {bytesOf(StepFrame), "B2"},
        {bytesOf(HaltFrame), "B3"},
        {bytesOf(ResetFrame), "B4"},
        {bytesOf(EraseAllFrame), "B6"},
        {bytesOf(ErasePageFrame), "B8"},
        {bytesOf(ReadRegistersFrame), "A9"},
        {bytesOf(WritePcFrame), "AB 40 93"},
        {bytesOf(WriteCcrFrame), "AF 00"},
        {bytesOf(ReadPageFrame), "A1 00 30"},
        {bytesOf(BreakpointControlFrame), "A2 00 28 0C"},
        {bytesOf(BreakpointArmFrame), "A2 00 20 E0"},
        {bytesOf(ReadByteFrame), "A1 00 00"},
        {bytesOf(PartIdFrame), "A3 00 00"},
        {bytesOf(BreakpointAddressFrame), "A4 00 26 00 00"},
        {bytesOf(BankSelectFrame), "A2 00 30 00"},
        {bytesOf(WriteByteFrame), "A2 00 D2 00"},
        {bytesOf(PageSelectFrame), "A2 00 30 3C"},
        {bytesOf(ReadBlockFrame), "A7 00 00 63"},
    };
    for (const auto& [actual, expected] : table) EXPECT_EQ(actual, expected);
    EXPECT_EQ(WriteBlockFrame[0], 0xA8);
    EXPECT_EQ(selectedPage(), 0x3C);
}

TEST(Frames, SetFrameAddressAddsCodeByteIndexAndWraps)
{
    resetFrames();
    resetTargetState();
    const struct {
        uint8_t source[2];
        int index;
        const char* expected;
    } table[] = {
        {{0x40, 0x93}, 0, "A1 40 93"},
        {{0x40, 0x93}, 3, "A1 40 96"},
        {{0xFF, 0xFF}, 2, "A1 00 01"},
        {{0x12, 0xFF}, 1, "A1 13 00"},
    };
    for (const auto& row : table) {
        targetState.codeByteIndex = row.index;
        setFrameAddress(ReadByteFrame, row.source);
        EXPECT_EQ(bytesOf(ReadByteFrame), row.expected);
    }
}
} // namespace
