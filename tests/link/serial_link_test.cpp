// The serial link's contract, on every system: the line peer is a
// pseudo-terminal on POSIX and a named pipe on Windows.
#include <gtest/gtest.h>

#include <chrono>

#include "link/serial_link.h"
#include "tests/support/line_peer.h"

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
}

TEST_F(OpenLink, SilentWaitHoldsItsTime)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(serialWaitReadable(link, 50));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
}

TEST_F(OpenLink, SecondOpeningIsRefusedWhileTheFirstIsHeld)
{
    EXPECT_EQ(openSerialLinkAt(peer.devicePath().c_str()), InvalidSerialLink);
    EXPECT_NE(std::string(serialOpenError()).find("in use"), std::string::npos);
}
} // namespace
