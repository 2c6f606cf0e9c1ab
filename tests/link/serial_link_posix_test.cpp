// The serial link on POSIX terminals: the device names, the other
// programs' exclusive mode, the terminal's settings and its input queue.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "link/serial_link.h"
#include "tests/support/line_peer.h"

namespace {
TEST(SerialLink, PortCharacterNamesTheSerialDevice)
{
    EXPECT_STREQ(serialDevicePath('1'), "/dev/ttyS0");
    EXPECT_STREQ(serialDevicePath('4'), "/dev/ttyS3");
}

TEST(SerialLink, MissingDeviceGivesTheInvalidLinkAndSaysWhy)
{
    EXPECT_EQ(openSerialLinkAt("/dev/harnox-no-such-device"), InvalidSerialLink);
    EXPECT_NE(std::string(serialOpenError()).find("No such file"), std::string::npos);
}

// A device that another process keeps open (a simulated board's terminal)
// is free again as soon as the link is closed.
TEST(SerialLinkExclusive, ClosingGivesTheExclusiveModeUp)
{
    LinePeer peer;
    const int keeper = ::open(peer.devicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(keeper, 0);
    SerialLink first = openSerialLinkAt(peer.devicePath().c_str());
    ASSERT_NE(first, InvalidSerialLink) << serialOpenError();
    closeSerialLink(first);
    SerialLink second = openSerialLinkAt(peer.devicePath().c_str());
    EXPECT_NE(second, InvalidSerialLink) << serialOpenError();
    closeSerialLink(second);
    ::close(keeper);
}

TEST(SerialLinkExclusive, ADeviceInAnotherProgramsExclusiveModeIsRefused)
{
    // Another program's exclusive mode, without its lock: refused, for root too.
    LinePeer peer;
    const int other = ::open(peer.devicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
    EXPECT_EQ(openSerialLinkAt(peer.devicePath().c_str()), InvalidSerialLink);
    ::close(other);
}

// The test's own descriptor of the terminal side, opened before the link
// takes it for exclusive use: it sees the settings the link made and the
// input that waits for the link.
class KeptTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        keeper = ::open(peer.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(keeper, 0);
    }
    void TearDown() override { ::close(keeper); }
    // Waits until the terminal side holds input, without taking any.
    bool inputWaits()
    {
        pollfd pfd{keeper, POLLIN, 0};
        return ::poll(&pfd, 1, 2000) == 1 && (pfd.revents & POLLIN) != 0;
    }
    LinePeer peer;
    int keeper = -1;
};

bool sameSettings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME] &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

TEST_F(KeptTerminal, RefusedOpeningLeavesTheHoldersSettingsAndExclusiveMode)
{
    SerialLink holder = openSerialLinkAt(peer.devicePath().c_str());
    ASSERT_NE(holder, InvalidSerialLink) << serialOpenError();
    termios before{};
    ASSERT_EQ(::tcgetattr(keeper, &before), 0);
    EXPECT_EQ(before.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(before.c_cc[VMIN], 0);

    EXPECT_EQ(openSerialLinkAt(peer.devicePath().c_str()), InvalidSerialLink);

    termios after{};
    ASSERT_EQ(::tcgetattr(keeper, &after), 0);
    EXPECT_TRUE(sameSettings(before, after));
    int exclusive = 0;
    ASSERT_EQ(::ioctl(keeper, TIOCGEXCL, &exclusive), 0);
    EXPECT_NE(exclusive, 0);
    closeSerialLink(holder);
}

TEST_F(KeptTerminal, BytesWaitingBeforeTheOpeningAreNotRead)
{
    peer.send(hexBytes("E0 00 3E E0"));
    ASSERT_TRUE(inputWaits());
    SerialLink link = openSerialLinkAt(peer.devicePath().c_str());
    ASSERT_NE(link, InvalidSerialLink) << serialOpenError();

    peer.send(hexBytes("22"));
    uint8_t byte = 0;
    ASSERT_TRUE(serialWaitReadable(link, 2000));
    EXPECT_EQ(serialReadByte(link, &byte), 1);
    EXPECT_EQ(byte, 0x22);
    EXPECT_EQ(serialReadByte(link, &byte), 0);
    closeSerialLink(link);
}

TEST(SerialLinkGone, AHungUpTerminalSaysSo)
{
    LinePeer peer;
    SerialLink link = openSerialLinkAt(peer.devicePath().c_str());
    ASSERT_NE(link, InvalidSerialLink) << serialOpenError();
    peer.hangUp();
    uint8_t byte;
    EXPECT_EQ(serialReadByte(link, &byte), 0);
    ASSERT_NE(serialLineGone(link), nullptr);
    const std::string reason = serialLineGone(link);
    EXPECT_TRUE(reason == "hung up" || reason == "Input/output error") << reason;
    closeSerialLink(link);
}
} // namespace
