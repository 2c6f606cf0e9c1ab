#include "tests/support/pty_peer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

PtyPeer::PtyPeer()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    path_ = ptsname(master_);
    // Without an open terminal side the master reads EIO; hold one, raw.
    slaveHold_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    tcgetattr(slaveHold_, &settings);
    cfmakeraw(&settings);
    tcsetattr(slaveHold_, TCSANOW, &settings);
}

PtyPeer::~PtyPeer()
{
    if (slaveHold_ >= 0) ::close(slaveHold_);
    if (master_ >= 0) ::close(master_);
}

void PtyPeer::send(const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) throw std::runtime_error("pty write failed");
        done += static_cast<size_t>(n);
    }
    // Give the line discipline a moment to move the bytes to the reader's side.
    tcdrain(master_);
}

Bytes PtyPeer::receive(size_t count, int timeoutMs)
{
    Bytes bytes;
    while (bytes.size() < count) {
        pollfd pfd{master_, POLLIN, 0};
        if (::poll(&pfd, 1, timeoutMs) <= 0) break;
        uint8_t buffer[512];
        const size_t want = std::min(sizeof buffer, count - bytes.size());
        const ssize_t n = ::read(master_, buffer, want);
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

Bytes PtyPeer::receiveAll(int quietMs, int firstMs)
{
    Bytes bytes;
    for (;;) {
        pollfd pfd{master_, POLLIN, 0};
        if (::poll(&pfd, 1, bytes.empty() ? std::max(quietMs, firstMs) : quietMs) <= 0) break;
        uint8_t buffer[512];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

Bytes hexBytes(const char* text)
{
    Bytes bytes;
    const char* p = text;
    while (*p != '\0') {
        if (*p == ' ') {
            ++p;
            continue;
        }
        char digits[3] = {p[0], p[1], '\0'};
        bytes.push_back(static_cast<uint8_t>(std::strtoul(digits, nullptr, 16)));
        p += 2;
    }
    return bytes;
}

std::string hexString(const Bytes& bytes)
{
    std::string text;
    for (uint8_t byte : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, text.empty() ? "%02X" : " %02X", byte);
        text += digits;
    }
    return text;
}
