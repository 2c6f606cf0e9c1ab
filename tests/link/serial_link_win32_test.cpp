// The serial link on Win32: the device names of COM ports, and what an
// opening that fails says.
#include <gtest/gtest.h>

#include <string>

#include "link/serial_link.h"

namespace {
TEST(SerialLink, PortCharacterNamesTheComDevice)
{
    EXPECT_STREQ(serialDevicePath('1'), "\\\\.\\COM1");
    EXPECT_STREQ(serialDevicePath('4'), "\\\\.\\COM4");
}

TEST(SerialLink, MissingDevicesGiveTheInvalidLinkAndSayWhy)
{
    for (const char* path : {"\\\\.\\pipe\\harnox-no-such-pipe", "COM77", "C:\\harnox-no-such-device"}) {
        EXPECT_EQ(openSerialLinkAt(path), InvalidSerialLink) << path;
        EXPECT_EQ(std::string(serialOpenError()).find("cannot open: "), 0u) << path << ": " << serialOpenError();
    }
}
} // namespace
