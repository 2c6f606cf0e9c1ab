// The serial link on POSIX terminals (termios).
#include "link/serial_link.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#endif

struct SerialPort {
    int descriptor;
    // Empty while the line is there; why it went away once it did.
    char goneReason[128];
};

namespace {
char openErrorText[256] = "";

void rememberOpenError(const char* what, int error)
{
    std::snprintf(openErrorText, sizeof openErrorText, "%s: %s", what, std::strerror(error));
}

bool isGone(const SerialPort& port) { return port.goneReason[0] != '\0'; }

// The first reason found is the one kept.
void markGone(SerialPort& port, const char* reason)
{
    if (!isGone(port)) std::snprintf(port.goneReason, sizeof port.goneReason, "%s", reason);
}

// What a read or write fails with when the device has gone: the adapter
// unplugged (EIO, ENXIO), the far end of a pseudo-terminal closed (EIO).
bool meansLineGone(int error) { return error == EIO || error == ENXIO || error == EPIPE; }

// Looks at the line without waiting: true when a byte is there. A terminal
// that hung up reads as empty, so only poll's answer tells it apart; such a
// line is marked gone.
bool byteWaiting(SerialPort& port)
{
    pollfd pfd{port.descriptor, POLLIN, 0};
    while (::poll(&pfd, 1, 0) < 0 && errno == EINTR) {
    }
    if ((pfd.revents & POLLNVAL) != 0) markGone(port, std::strerror(EBADF));
    if ((pfd.revents & POLLHUP) != 0) markGone(port, "hung up");
    if ((pfd.revents & POLLERR) != 0) markGone(port, std::strerror(EIO));
    return !isGone(port) && (pfd.revents & POLLIN) != 0;
}

// USB-serial drivers hold received bytes up to their latency timer (16 ms
// on the common kind) unless asked for low latency, which they turn into
// 1 ms. A device that has no such setting (a pseudo-terminal) refuses, and
// the line works as it is.
void askForLowLatency(int fd)
{
#ifdef __linux__
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) != 0) return;
    serial.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(fd, TIOCSSERIAL, &serial);
#else
    (void)fd;
#endif
}

speed_t speedFor(int baudRate)
{
    switch (baudRate) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    default: return B115200;
    }
}
} // namespace

const char* serialDevicePath(char portCharacter)
{
    // COM n is the n-th serial port, /dev/ttyS(n-1).
    static char path[32];
    std::snprintf(path, sizeof path, "/dev/ttyS%d", portCharacter - '1');
    return path;
}

const char* serialOpenError() { return openErrorText; }

SerialLink openSerialLink(char portCharacter) { return openSerialLinkAt(serialDevicePath(portCharacter)); }

SerialLink openSerialLinkAt(const char* path)
{
    // O_NONBLOCK only for the opening, so that a modem line cannot hold it.
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A terminal in another program's exclusive mode refuses the opening itself.
        rememberOpenError(errno == EBUSY ? "in use by another program" : "cannot open", errno);
        return InvalidSerialLink;
    }
    // Exclusive: another program's lock, or its exclusive mode, refuses us.
    // Until both are ours nothing is changed on the device: the holder's
    // settings, exclusive mode and waiting input are its own.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        rememberOpenError("in use by another program", errno);
        ::close(fd);
        return InvalidSerialLink;
    }
    // Root passes another program's exclusive mode; ask for it instead.
    int exclusive = 0;
    if (::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        rememberOpenError("in use by another program", EBUSY);
        ::close(fd);
        return InvalidSerialLink;
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        rememberOpenError("cannot take it for exclusive use", errno);
        ::close(fd);
        return InvalidSerialLink;
    }
    SerialLink link = new SerialPort{fd, ""};
    configureSerialPort(link, 115200);

    // Reads return at once: the descriptor stays non-blocking, and VMIN and
    // VTIME ask for no waiting either.
    termios settings{};
    bool timeoutsSet = ::tcgetattr(fd, &settings) == 0;
    if (timeoutsSet) {
        settings.c_cc[VMIN] = 0;
        settings.c_cc[VTIME] = 0;
        timeoutsSet = ::tcsetattr(fd, TCSANOW, &settings) == 0;
    }
    if (!timeoutsSet) {
        std::fputs("Failed in call to SetCommTimeouts\n", stdout);
        std::fflush(stdout);
    }
    askForLowLatency(fd);
    // What an earlier job left coming is not this job's reply.
    ::tcflush(fd, TCIFLUSH);
    return link;
}

void closeSerialLink(SerialLink link)
{
    if (link == InvalidSerialLink) return;
    // The exclusive mode goes with us: a device that another process keeps
    // open (a simulated board's terminal) is free again at once.
    ::ioctl(link->descriptor, TIOCNXCL);
    ::close(link->descriptor);
    delete link;
}

void configureSerialPort(SerialLink link, int baudRate)
{
    const int fd = link->descriptor;
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) return;
    // Raw: every byte value passes both ways unaltered.
    settings.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                          IXANY | INPCK);
    settings.c_oflag &= ~OPOST;
    settings.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // 8N1, no hardware flow control, receiver on; the modem lines and what
    // happens to them at close stay as found.
    settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CREAD | CLOCAL;
    ::cfsetispeed(&settings, speedFor(baudRate));
    ::cfsetospeed(&settings, speedFor(baudRate));
    ::tcsetattr(fd, TCSANOW, &settings);
}

int serialWrite(SerialLink link, const uint8_t* bytes, int count)
{
    if (link == InvalidSerialLink || isGone(*link)) return 0;
    int written = 0;
    while (written < count) {
        const ssize_t n = ::write(link->descriptor, bytes + written, static_cast<size_t>(count - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // The driver's queue is full: wait until it takes more.
            pollfd pfd{link->descriptor, POLLOUT, 0};
            if (::poll(&pfd, 1, 1000) >= 0) continue;
        }
        if (n < 0 && meansLineGone(errno)) markGone(*link, std::strerror(errno));
        break;
    }
    return written;
}

int serialReadByte(SerialLink link, uint8_t* destination)
{
    if (link == InvalidSerialLink || isGone(*link)) return 0;
    for (;;) {
        const ssize_t n = ::read(link->descriptor, destination, 1);
        if (n == 1) return 1;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && meansLineGone(errno)) {
            markGone(*link, std::strerror(errno));
        } else {
            // With VMIN at 0 an empty queue and a hung-up line both read nothing.
            byteWaiting(*link);
        }
        return 0;
    }
}

bool serialWaitReadable(SerialLink link, int milliseconds)
{
    // Without a link the wait just passes its time.
    if (link != InvalidSerialLink && isGone(*link)) return false;
    const WaitHandle handle = serialWaitHandle(link);
    if (waitForHandles(&handle, 1, milliseconds) < 0) return false;
    return byteWaiting(*link);
}

WaitHandle serialWaitHandle(SerialLink link) { return link != InvalidSerialLink ? link->descriptor : NoWaitHandle; }

const char* serialLineGone(SerialLink link)
{
    return link != InvalidSerialLink && isGone(*link) ? link->goneReason : nullptr;
}
