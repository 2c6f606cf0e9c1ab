#include "sim/pseudo_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr int WriteWaitMilliseconds = 1000;
// While nobody holds the terminal side, the master reports a hang-up at once:
// look again for a new opener this often.
constexpr int ReopenPollMilliseconds = 20;

timespec millisecondsTime(int milliseconds)
{
    return timespec{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000};
}
} // namespace

bool openPseudoTerminal(PseudoTerminal& terminal)
{
    terminal.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminal.master < 0) return false;
    if (::grantpt(terminal.master) != 0 || ::unlockpt(terminal.master) != 0 ||
        ::ptsname_r(terminal.master, terminal.terminalPath, sizeof terminal.terminalPath) != 0) {
        ::close(terminal.master);
        return false;
    }
    // Raw, so that every byte value passes unaltered, also before the
    // debugger sets its side up.
    termios settings{};
    if (::tcgetattr(terminal.master, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(terminal.master, TCSANOW, &settings);
    }
    terminal.terminalClosed = false;
    return true;
}

bool waitForTerminal(PseudoTerminal& terminal, int milliseconds, const void* signalMask)
{
    const sigset_t* mask = static_cast<const sigset_t*>(signalMask);
    const timespec limit = millisecondsTime(milliseconds);
    pollfd watched{terminal.master, POLLIN, 0};
    const int ready = ::ppoll(&watched, 1, milliseconds < 0 ? nullptr : &limit, mask);
    if (ready < 0) return errno != EINTR;
    terminal.terminalClosed = ready > 0 && (watched.revents & POLLHUP) != 0 && (watched.revents & POLLIN) == 0;
    if (terminal.terminalClosed) {
        // The hang-up stays reported until someone opens the terminal side
        // again: pause instead of spinning on it.
        const int pause = milliseconds < 0 || milliseconds > ReopenPollMilliseconds ? ReopenPollMilliseconds : milliseconds;
        const timespec pauseTime = millisecondsTime(pause);
        if (::ppoll(nullptr, 0, &pauseTime, mask) < 0 && errno == EINTR) return false;
    }
    return true;
}

int readTerminal(PseudoTerminal& terminal, uint8_t* bytes, int capacity)
{
    for (;;) {
        const ssize_t n = ::read(terminal.master, bytes, static_cast<size_t>(capacity));
        if (n > 0) return static_cast<int>(n);
        if (n < 0 && errno == EINTR) continue;
        // EIO: the terminal side is closed.
        if (n < 0 && errno == EIO) terminal.terminalClosed = true;
        return 0;
    }
}

void writeTerminal(PseudoTerminal& terminal, const uint8_t* bytes, int count)
{
    int written = 0;
    while (written < count && !terminal.terminalClosed) {
        const ssize_t n = ::write(terminal.master, bytes + written, static_cast<size_t>(count - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // The debugger does not read: wait a while, then let the bytes go.
            pollfd watched{terminal.master, POLLOUT, 0};
            if (::poll(&watched, 1, WriteWaitMilliseconds) > 0 && (watched.revents & POLLOUT) != 0) continue;
        }
        return;
    }
}
