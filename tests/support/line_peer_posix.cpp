// The far end on POSIX: the master side of a pseudo-terminal.
#include "tests/support/line_peer.h"

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

struct LinePeer::Line {
    int master = -1;
    int slaveHold = -1; // keeps the terminal side open between openings
};

LinePeer::LinePeer() : line_(new Line)
{
    line_->master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (line_->master < 0 || grantpt(line_->master) != 0 || unlockpt(line_->master) != 0) {
        delete line_;
        throw std::runtime_error("no pseudo-terminal");
    }
    path_ = ptsname(line_->master);
    // Without an open terminal side the master reads EIO; hold one, raw.
    line_->slaveHold = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    tcgetattr(line_->slaveHold, &settings);
    cfmakeraw(&settings);
    tcsetattr(line_->slaveHold, TCSANOW, &settings);
}

LinePeer::~LinePeer()
{
    hangUp();
    delete line_;
}

void LinePeer::hangUp()
{
    if (line_->slaveHold >= 0) ::close(line_->slaveHold);
    if (line_->master >= 0) ::close(line_->master);
    line_->slaveHold = -1;
    line_->master = -1;
}

void LinePeer::send(const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(line_->master, bytes.data() + done, bytes.size() - done);
        if (n <= 0) throw std::runtime_error("pty write failed");
        done += static_cast<size_t>(n);
    }
    // Give the line discipline a moment to move the bytes to the reader's side.
    tcdrain(line_->master);
}

int LinePeer::readSome(uint8_t* bytes, size_t capacity, int timeoutMs)
{
    pollfd pfd{line_->master, POLLIN, 0};
    if (::poll(&pfd, 1, timeoutMs) <= 0) return 0;
    const ssize_t n = ::read(line_->master, bytes, capacity);
    return n > 0 ? static_cast<int>(n) : 0;
}
