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

struct SerialPort {
    int descriptor;
};

namespace {
char openErrorText[256] = "";

void rememberOpenError(const char* what, int error)
{
    std::snprintf(openErrorText, sizeof openErrorText, "%s: %s", what, std::strerror(error));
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
        rememberOpenError("cannot open", errno);
        return InvalidSerialLink;
    }
    // Exclusive: another program's lock, or its exclusive mode, refuses us.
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
    SerialLink link = new SerialPort{fd};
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
    if (link == InvalidSerialLink) return 0;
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
        break;
    }
    return written;
}

int serialReadByte(SerialLink link, uint8_t* destination)
{
    if (link == InvalidSerialLink) return 0;
    for (;;) {
        const ssize_t n = ::read(link->descriptor, destination, 1);
        if (n == 1) return 1;
        if (n < 0 && errno == EINTR) continue;
        return 0;
    }
}

bool serialWaitReadable(SerialLink link, int milliseconds)
{
    // poll() passes over a negative descriptor: no link just waits.
    pollfd pfd{link != InvalidSerialLink ? link->descriptor : -1, POLLIN, 0};
    for (;;) {
        const int n = ::poll(&pfd, 1, milliseconds);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0 && (pfd.revents & POLLIN) != 0) return true;
        if (n != 0) {
            // A hung-up or failing line answers at once: still hold the full pause.
            ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
        }
        return false;
    }
}

WaitHandle serialWaitHandle(SerialLink link) { return link != InvalidSerialLink ? link->descriptor : NoWaitHandle; }

const char* serialLineGone(SerialLink) { return nullptr; }
