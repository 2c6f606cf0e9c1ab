// The serial link on POSIX terminals: the device names and the other
// programs' exclusive mode.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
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
} // namespace
