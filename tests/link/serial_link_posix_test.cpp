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
