// The serial link's contract, on every system: the line peer is a
// pseudo-terminal on POSIX and a named pipe on Windows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "link/serial_link.h"
#include "tests/support/line_peer.h"
#include "tests/support/process_cpu_time.h"

namespace {
class OpenLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        link = openSerialLinkAt(peer.devicePath().c_str());
        ASSERT_NE(link, InvalidSerialLink) << serialOpenError();
    }
    void TearDown() override { closeSerialLink(link); }
    LinePeer peer;
    SerialLink link = InvalidSerialLink;
};

TEST_F(OpenLink, EveryByteValuePassesBothWaysUnaltered)
{
    Bytes all;
    for (int v = 0; v < 256; ++v) all.push_back(static_cast<uint8_t>(v));

    EXPECT_EQ(serialWrite(link, all.data(), static_cast<int>(all.size())), 256);
    EXPECT_EQ(peer.receive(256), all);

    peer.send(all);
    Bytes received;
    uint8_t byte;
    while (received.size() < all.size() && serialWaitReadable(link, 1000)) {
        while (serialReadByte(link, &byte) == 1) received.push_back(byte);
    }
    EXPECT_EQ(received, all);
}

TEST_F(OpenLink, ReadTakesOneByteAndNeverWaits)
{
    uint8_t byte = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(serialReadByte(link, &byte), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));

    peer.send(hexBytes("11 13"));
    ASSERT_TRUE(serialWaitReadable(link, 1000));
    EXPECT_EQ(serialReadByte(link, &byte), 1);
    EXPECT_EQ(byte, 0x11);
    EXPECT_EQ(serialReadByte(link, &byte), 1);
    EXPECT_EQ(byte, 0x13);
    EXPECT_EQ(serialReadByte(link, &byte), 0);
    // Nothing to read is not a line gone.
    EXPECT_EQ(serialLineGone(link), nullptr);
}

TEST_F(OpenLink, SilentWaitHoldsItsTime)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(serialWaitReadable(link, 50));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
    EXPECT_EQ(serialLineGone(link), nullptr);
}

TEST_F(OpenLink, SecondOpeningIsRefusedWhileTheFirstIsHeld)
{
    EXPECT_EQ(openSerialLinkAt(peer.devicePath().c_str()), InvalidSerialLink);
    EXPECT_NE(std::string(serialOpenError()).find("in use"), std::string::npos);
}

// A second job on the same port, mid-conversation of the first: the first
// keeps the bytes already waiting for it and goes on both ways.
TEST_F(OpenLink, RefusedOpeningLeavesTheHolderUndisturbed)
{
    EXPECT_EQ(serialWrite(link, hexBytes("A9").data(), 1), 1);
    EXPECT_EQ(peer.receive(1), hexBytes("A9"));
    peer.send(hexBytes("11 22"));
    ASSERT_TRUE(serialWaitReadable(link, 2000));

    EXPECT_EQ(openSerialLinkAt(peer.devicePath().c_str()), InvalidSerialLink);
    EXPECT_NE(std::string(serialOpenError()).find("in use by another program"), std::string::npos)
        << serialOpenError();

    Bytes received;
    uint8_t byte;
    while (received.size() < 2 && serialWaitReadable(link, 2000)) {
        while (serialReadByte(link, &byte) == 1) received.push_back(byte);
    }
    EXPECT_EQ(received, hexBytes("11 22"));
    EXPECT_EQ(serialWrite(link, hexBytes("B2").data(), 1), 1);
    EXPECT_EQ(peer.receive(1), hexBytes("B2"));
    EXPECT_EQ(serialLineGone(link), nullptr);
}

// Bounds that only catch a wait that sleeps its full time; the real check is
// the processor time, which a spinning wait would use up.
constexpr int LongWaitMilliseconds = 20000;
constexpr auto HangBound = std::chrono::seconds(10);
constexpr double MostCpuSeconds = 0.2;

TEST_F(OpenLink, ALineThatGoesAwayWakesTheWaitAndStaysGone)
{
    const double cpuBefore = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    peer.hangUp();

    const WaitHandle handle = serialWaitHandle(link);
    EXPECT_EQ(waitForHandles(&handle, 1, LongWaitMilliseconds), 0);
    uint8_t byte = 0;
    EXPECT_EQ(serialReadByte(link, &byte), 0);
    const char* reason = serialLineGone(link);
    ASSERT_NE(reason, nullptr);
    EXPECT_GT(std::strlen(reason), 0u);

    // From now on nothing waits and nothing passes: a caller that goes on
    // looping until it looks at the reason costs nothing.
    for (int pass = 0; pass < 100; ++pass) {
        EXPECT_FALSE(serialWaitReadable(link, LongWaitMilliseconds));
        EXPECT_EQ(serialReadByte(link, &byte), 0);
    }
    EXPECT_EQ(serialWrite(link, hexBytes("A9").data(), 1), 0);
    EXPECT_STREQ(serialLineGone(link), reason);
    EXPECT_LT(std::chrono::steady_clock::now() - start, HangBound);
    EXPECT_LT(processCpuSeconds() - cpuBefore, MostCpuSeconds);
}

TEST_F(OpenLink, AWriteToALineThatWentAwayFailsAndMarksItGone)
{
    peer.hangUp();
    const Bytes frame = hexBytes("A1 00 30");
    EXPECT_EQ(serialWrite(link, frame.data(), 3), 0);
    EXPECT_NE(serialLineGone(link), nullptr);
    EXPECT_EQ(serialWrite(link, frame.data(), 3), 0);
}
} // namespace
