#include "sim/pseudo_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr int WriteWaitMilliseconds = 1000;

timespec millisecondsTime(int milliseconds)
{
    return timespec{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000};
}

// Counts the opens and closes by others since the last look; true when a
// close has left none.
bool followOpeners(PseudoTerminal& terminal)
{
    alignas(inotify_event) char events[4096];
    bool closed = false;
    for (;;) {
        const ssize_t length = ::read(terminal.watch, events, sizeof events);
        if (length <= 0) return closed && terminal.openers == 0;
        for (ssize_t at = 0; at < length;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(events + at);
            if ((event->mask & IN_OPEN) != 0) ++terminal.openers;
            if ((event->mask & IN_CLOSE) != 0 && terminal.openers > 0) {
                --terminal.openers;
                closed = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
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
    terminal.keeper = ::open(terminal.terminalPath, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminal.keeper < 0) {
        ::close(terminal.master);
        return false;
    }
    terminal.watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (terminal.watch >= 0 && ::inotify_add_watch(terminal.watch, terminal.terminalPath, IN_OPEN | IN_CLOSE) < 0) {
        ::close(terminal.watch);
        terminal.watch = -1;
    }
    terminal.openers = 0;
    return true;
}

TerminalWake waitForTerminal(PseudoTerminal& terminal, int milliseconds, const void* signalMask)
{
    const timespec limit = millisecondsTime(milliseconds);
    pollfd watched[2] = {{terminal.master, POLLIN, 0}, {terminal.watch, POLLIN, 0}};
    const int ready = ::ppoll(watched, terminal.watch >= 0 ? 2 : 1, milliseconds < 0 ? nullptr : &limit,
                              static_cast<const sigset_t*>(signalMask));
    TerminalWake wake{};
    wake.interrupted = ready < 0 && errno == EINTR;
    if (ready <= 0) return wake;
    wake.received = (watched[0].revents & POLLIN) != 0;
    if (terminal.watch >= 0 && (watched[1].revents & POLLIN) != 0) wake.lastClosed = followOpeners(terminal);
    // What the last debugger sent but the board did not take yet, and what
    // the board sent that it did not read, go with it.
    if (wake.lastClosed) {
        ::tcflush(terminal.master, TCIFLUSH);
        ::tcflush(terminal.keeper, TCIFLUSH);
    }
    // A debugger's exclusive mode would outlast it and refuse the next one.
    ::ioctl(terminal.keeper, TIOCNXCL);
    return wake;
}

int readTerminal(PseudoTerminal& terminal, uint8_t* bytes, int capacity)
{
    for (;;) {
        const ssize_t n = ::read(terminal.master, bytes, static_cast<size_t>(capacity));
        if (n > 0) return static_cast<int>(n);
        if (n < 0 && errno == EINTR) continue;
        return 0;
    }
}

void writeTerminal(PseudoTerminal& terminal, const uint8_t* bytes, int count)
{
    int written = 0;
    while (written < count) {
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
