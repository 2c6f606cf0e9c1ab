#pragma once
// The far end of a pseudo-terminal, playing the board's monitor: the program
// opens `devicePath()` as its serial device; the test reads what it sent and
// answers with scripted bytes.

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class PtyPeer {
public:
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& devicePath() const { return path_; }

    void send(const Bytes& bytes);
    // Reads exactly `count` bytes, or fewer when none come for `timeoutMs`.
    Bytes receive(size_t count, int timeoutMs = 2000);
    // Everything that arrives until the line has been quiet for `quietMs`
    // (for the first byte, `firstMs`: the terminal hands bytes on a moment later).
    Bytes receiveAll(int quietMs = 50, int firstMs = 200);

private:
    int master_ = -1;
    int slaveHold_ = -1; // keeps the terminal side open between openings
    std::string path_;
};

// "A1 00 30" and the like, for readable expectations.
Bytes hexBytes(const char* text);
std::string hexString(const Bytes& bytes);
