/*
 * Pins the command frames byte for byte: the constant ones, the starting contents of those a
 * Frames object holds for patching, and the address that setFrameAddress writes into one. Frames
 * are compared as spaced hex text, so a failed check prints readable bytes. The patching test
 * drives a Target directly, with no serial link.
 */
#include <gtest/gtest.h>

#include "link/frames.h"
#include "link/target.h"
#include "tests/support/line_peer.h"

namespace {
// N is deduced from the array reference, so the text covers the whole frame and a frame of the
// wrong length fails too.
template <int N>
std::string bytesOf(const uint8_t (&frame)[N])
{
    return hexString(Bytes(frame, frame + N));
}

TEST(Frames, ConstantAndStartContents)
{
    Frames frames;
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
        {bytesOf(frames.ReadByteFrame), "A1 00 00"},
        {bytesOf(frames.PartIdFrame), "A3 00 00"},
        {bytesOf(frames.BreakpointAddressFrame), "A4 00 26 00 00"},
        {bytesOf(frames.BankSelectFrame), "A2 00 30 00"},
        {bytesOf(frames.WriteByteFrame), "A2 00 D2 00"},
        {bytesOf(frames.PageSelectFrame), "A2 00 30 3C"},
        {bytesOf(frames.ReadBlockFrame), "A7 00 00 63"},
    };
    for (const auto& [actual, expected] : table) EXPECT_EQ(actual, expected);
    EXPECT_EQ(frames.WriteBlockFrame[0], 0xA8);
    EXPECT_EQ(selectedPage(frames), 0x3C);
}

TEST(Frames, SetFrameAddressAddsCodeByteIndexAndWraps)
{
    Target target;
    Frames& frames = target.frames;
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
    // The rows share one frame, so each call must overwrite both address bytes. The sum is 16 bits
    // wide, high byte first: 12FF + 1 carries to 1300, and FFFF + 2 wraps to 0001.
    for (const auto& row : table) {
        target.targetState.codeByteIndex = row.index;
        setFrameAddress(target, frames.ReadByteFrame, row.source);
        EXPECT_EQ(bytesOf(frames.ReadByteFrame), row.expected);
    }
}
} // namespace
