// The board's port on POSIX: the master side of a pseudo-terminal, raw. The
// board holds the terminal side open itself, so that the device outlives
// every debugger, and clears the exclusive mode a debugger leaves behind, so
// that the next one can open it; the debuggers' own locks still keep two of
// them from sharing it.
#include "sim/host/board_port.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

struct BoardPort {
    int master;
    int keeper;  // the board's own descriptor of the terminal side
    int watch;   // opens and closes of the terminal side (inotify), or -1
    int openers; // descriptors others hold on the terminal side
    char terminalPath[128];
    const char* linkPath;
    sigset_t waitMask; // the signals let through while the board waits
};

namespace {
constexpr int WriteWaitMilliseconds = 1000;

volatile sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

// SIGINT, SIGTERM and SIGHUP are held back except while the board waits, so
// that a stop request cannot slip in between a look at the flag and the wait.
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void catchStopSignals(sigset_t& waitMask)
{
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int stopSignal : StopSignals) {
        sigaction(stopSignal, &action, nullptr);
        sigaddset(&stopSignals, stopSignal);
    }
    signal(SIGPIPE, SIG_IGN);
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    for (const int stopSignal : StopSignals) sigdelset(&waitMask, stopSignal);
}

// Whether `target` names a pseudo-terminal's terminal side as this system
// names them: `devicePath` with other digits at its end ("/dev/pts/7").
bool namesPseudoTerminal(const char* target, const char* devicePath)
{
    size_t stem = std::strlen(devicePath);
    while (stem > 0 && std::isdigit(static_cast<unsigned char>(devicePath[stem - 1])) != 0) --stem;
    if (std::strncmp(target, devicePath, stem) != 0 || target[stem] == '\0') return false;
    for (const char* digit = target + stem; *digit != '\0'; ++digit) {
        if (std::isdigit(static_cast<unsigned char>(*digit)) == 0) return false;
    }
    return true;
}

bool makeLink(const char* linkPath, const char* devicePath)
{
    // A link to a pseudo-terminal is taken as an earlier board's, left behind
    // when it was killed: its device gone, or its number given again since.
    // It is replaced; any other link is the user's and is kept, as is
    // anything else at the path.
    char target[sizeof BoardPort::terminalPath];
    const ssize_t length = readlink(linkPath, target, sizeof target - 1);
    if (length >= 0) {
        target[length] = '\0';
        if (static_cast<size_t>(length) == sizeof target - 1 || !namesPseudoTerminal(target, devicePath)) {
            std::fprintf(stderr, "harnox-sim: cannot make the link %s: it is there, leading to %s, not to a "
                         "pseudo-terminal\n", linkPath, target);
            return false;
        }
        unlink(linkPath);
    }
    if (symlink(devicePath, linkPath) == 0) return true;
    std::fprintf(stderr, "harnox-sim: cannot make the link %s: %s\n", linkPath, std::strerror(errno));
    return false;
}

// Removes the link only while it still leads to this board's device.
void removeLink(const char* linkPath, const char* devicePath)
{
    char target[sizeof BoardPort::terminalPath];
    const ssize_t length = readlink(linkPath, target, sizeof target - 1);
    if (length < 0) return;
    target[length] = '\0';
    if (std::strcmp(target, devicePath) == 0) unlink(linkPath);
}

timespec microsecondsTime(long microseconds)
{
    return timespec{microseconds / 1000000, microseconds % 1000000 * 1000};
}

// Counts the opens and closes by others since the last look; true when a
// close has left none.
bool followOpeners(BoardPort& port)
{
    alignas(inotify_event) char events[4096];
    bool closed = false;
    for (;;) {
        const ssize_t length = ::read(port.watch, events, sizeof events);
        if (length <= 0) return closed && port.openers == 0;
        for (ssize_t at = 0; at < length;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(events + at);
            if ((event->mask & IN_OPEN) != 0) ++port.openers;
            if ((event->mask & IN_CLOSE) != 0) {
                if (port.openers > 0) --port.openers;
                closed = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// Whether a debugger still holds the terminal side: Harnox locks it (flock)
// for as long as it has it open. The count of opens and closes alone cannot
// tell, as the system reports two opens that come together as one (two jobs
// started at once, one of them refused); the system's table of locks (lines
// like "1: FLOCK  ADVISORY  WRITE 4321 00:1b:4 0 EOF") can, and looking at
// it takes no lock that a debugger's opening would meet.
bool debuggerHoldsPort(const BoardPort& port)
{
    struct stat device {};
    if (::stat(port.terminalPath, &device) != 0) return false;
    FILE* locks = std::fopen("/proc/locks", "r");
    if (locks == nullptr) return false;
    bool held = false;
    char line[256];
    while (!held && std::fgets(line, sizeof line, locks) != nullptr) {
        char kind[16];
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long inode = 0;
        held = std::sscanf(line, "%*d: %15s %*s %*s %*d %x:%x:%lu", kind, &major, &minor, &inode) == 4 &&
               std::strcmp(kind, "FLOCK") == 0 && inode == device.st_ino && makedev(major, minor) == device.st_dev;
    }
    std::fclose(locks);
    return held;
}

bool openPseudoTerminal(BoardPort& port)
{
    port.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (port.master < 0) return false;
    if (::grantpt(port.master) != 0 || ::unlockpt(port.master) != 0 ||
        ::ptsname_r(port.master, port.terminalPath, sizeof port.terminalPath) != 0) {
        ::close(port.master);
        return false;
    }
    // Raw, so that every byte value passes unaltered, also before the
    // debugger sets its side up.
    termios settings{};
    if (::tcgetattr(port.master, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(port.master, TCSANOW, &settings);
    }
    port.keeper = ::open(port.terminalPath, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (port.keeper < 0) {
        ::close(port.master);
        return false;
    }
    port.watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (port.watch >= 0 && ::inotify_add_watch(port.watch, port.terminalPath, IN_OPEN | IN_CLOSE) < 0) {
        ::close(port.watch);
        port.watch = -1;
    }
    port.openers = 0;
    return true;
}
} // namespace

BoardPort* openBoardPort(const char* linkPath)
{
    auto* port = new BoardPort{};
    if (!openPseudoTerminal(*port)) {
        std::fprintf(stderr, "harnox-sim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        delete port;
        return nullptr;
    }
    if (linkPath != nullptr && !makeLink(linkPath, port->terminalPath)) {
        delete port;
        return nullptr;
    }
    port->linkPath = linkPath;
    catchStopSignals(port->waitMask);
#ifdef __linux__
    // The board keeps a line's and an adapter's times to the microsecond;
    // the default timer slack (50 us) would make each paced byte and each
    // held reply late.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
#endif
    return port;
}

void closeBoardPort(BoardPort* port)
{
    if (port->linkPath != nullptr) removeLink(port->linkPath, port->terminalPath);
    delete port;
}

const char* boardPortPath(const BoardPort& port) { return port.terminalPath; }

PortWake waitForBoardPort(BoardPort& port, long microseconds)
{
    const timespec limit = microsecondsTime(microseconds);
    pollfd watched[2] = {{port.master, POLLIN, 0}, {port.watch, POLLIN, 0}};
    const int ready =
        ::ppoll(watched, port.watch >= 0 ? 2 : 1, microseconds < 0 ? nullptr : &limit, &port.waitMask);
    PortWake wake{};
    wake.stopRequested = stopRequested != 0;
    if (ready <= 0) return wake;
    wake.received = (watched[0].revents & POLLIN) != 0;
    if (port.watch >= 0 && (watched[1].revents & POLLIN) != 0) {
        wake.lastClosed = followOpeners(port) && !debuggerHoldsPort(port);
    }
    // What the board sent that the last debugger did not read goes with it.
    // What it sent stays the board's, as on a real line (the monitor drops a
    // half frame): the next debugger may have opened and sent its first
    // bytes already, before its open and lock could be seen here.
    if (wake.lastClosed) ::tcflush(port.keeper, TCIFLUSH);
    // A debugger's exclusive mode would outlast it and refuse the next one.
    ::ioctl(port.keeper, TIOCNXCL);
    return wake;
}

int readBoardPort(BoardPort& port, uint8_t* bytes, int capacity)
{
    for (;;) {
        const ssize_t n = ::read(port.master, bytes, static_cast<size_t>(capacity));
        if (n > 0) return static_cast<int>(n);
        if (n < 0 && errno == EINTR) continue;
        return 0;
    }
}

void writeBoardPort(BoardPort& port, const uint8_t* bytes, int count)
{
    int written = 0;
    while (written < count) {
        const ssize_t n = ::write(port.master, bytes + written, static_cast<size_t>(count - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // The debugger does not read: wait a while, then let the bytes go.
            pollfd watched{port.master, POLLOUT, 0};
            if (::poll(&watched, 1, WriteWaitMilliseconds) > 0 && (watched.revents & POLLOUT) != 0) continue;
        }
        return;
    }
}

void offerBoardPort(BoardPort& port, const uint8_t* bytes, int count)
{
    int written = 0;
    while (written < count) {
        const ssize_t n = ::write(port.master, bytes + written, static_cast<size_t>(count - written));
        if (n > 0) written += static_cast<int>(n);
        else if (n < 0 && errno == EINTR) continue;
        else return;
    }
}
