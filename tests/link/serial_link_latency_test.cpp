// Low latency asked of a USB-serial driver at opening. The test stands in
// for the system's ioctl: every request is recorded and passed on, and while
// `playAdapter` is set the serial settings are answered as an adapter's
// driver that has them would answer.
#include <gtest/gtest.h>

#include <cstdarg>
#include <dlfcn.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <vector>

#include "link/serial_link.h"
#include "tests/support/line_peer.h"

namespace {
std::vector<unsigned long> requests;
bool playAdapter = false;
// Two flags other than low latency, so the test can see that they survive the change.
constexpr int AdapterFlags = ASYNC_SKIP_TEST | ASYNC_SPD_HI;
// Holds -1 until a driver's settings are written.
int flagsSet = -1;
} // namespace

// Defined in the test program itself, this symbol is found before the C library's, so the calls
// made by the serial link land here.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept
{
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    // Recorded before any answer is chosen, so played and passed-on requests are both listed.
    requests.push_back(request);
    if (playAdapter && request == TIOCGSERIAL) {
        *static_cast<serial_struct*>(argument) = serial_struct{};
        static_cast<serial_struct*>(argument)->flags = AdapterFlags;
        return 0;
    }
    if (playAdapter && request == TIOCSSERIAL) {
        flagsSet = static_cast<serial_struct*>(argument)->flags;
        return 0;
    }
    using Ioctl = int (*)(int, unsigned long, ...);
    // RTLD_NEXT finds the definition after this one; calling ioctl by name would only recurse. The
    // static keeps the lookup to one.
    static const auto systemIoctl = reinterpret_cast<Ioctl>(dlsym(RTLD_NEXT, "ioctl"));
    return systemIoctl(fd, request, argument);
}

namespace {
bool asked(unsigned long request)
{
    for (unsigned long r : requests) {
        if (r == request) return true;
    }
    return false;
}

TEST(SerialLinkLatency, APseudoTerminalRefusesLowLatencyWithoutAWord)
{
    LinePeer peer;
    // The list is shared by the whole program, so requests from earlier openings have to go first.
    requests.clear();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SerialLink link = openSerialLinkAt(peer.devicePath().c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(link, InvalidSerialLink) << serialOpenError();
    EXPECT_TRUE(asked(TIOCGSERIAL));
    // Once reading the settings is refused, there are no flags to extend and nothing may be
    // written. The opening still succeeds, and the byte below shows that the link works.
    EXPECT_FALSE(asked(TIOCSSERIAL));

    peer.send(hexBytes("3E"));
    uint8_t byte = 0;
    ASSERT_TRUE(serialWaitReadable(link, 2000));
    EXPECT_EQ(serialReadByte(link, &byte), 1);
    EXPECT_EQ(byte, 0x3E);
    closeSerialLink(link);
}

TEST(SerialLinkLatency, AnAdaptersDriverIsAskedForLowLatencyKeepingItsOtherFlags)
{
    LinePeer peer;
    playAdapter = true;
    SerialLink link = openSerialLinkAt(peer.devicePath().c_str());
    // Switched off before the assertion, which can leave the test early and would otherwise leave
    // later tests with the played adapter.
    playAdapter = false;
    ASSERT_NE(link, InvalidSerialLink) << serialOpenError();
    EXPECT_EQ(flagsSet, AdapterFlags | ASYNC_LOW_LATENCY);
    closeSerialLink(link);
}
} // namespace
