#pragma once
// The far end of the serial line, playing the board's monitor: the program
// opens `devicePath()` as its serial device; the test reads what it sent and
// answers with scripted bytes. A pseudo-terminal on POSIX, a named pipe on
// Windows; one backend file per operating system.

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class LinePeer {
public:
    LinePeer();
    ~LinePeer();
    LinePeer(const LinePeer&) = delete;
    LinePeer& operator=(const LinePeer&) = delete;

    const std::string& devicePath() const { return path_; }

    void send(const Bytes& bytes);
    // Reads exactly `count` bytes, or fewer when none come for `timeoutMs`.
    Bytes receive(size_t count, int timeoutMs = 2000);
    // Everything that arrives until the line has been quiet for `quietMs`
    // (for the first byte, `firstMs`: the terminal hands bytes on a moment later).
    Bytes receiveAll(int quietMs = 50, int firstMs = 200);
    // Closes the far end for good, as a board switched off or an adapter
    // pulled out does: the program's end of the line is then gone.
    void hangUp();

private:
    // One read of at most `capacity` bytes within `timeoutMs`; 0 when none came.
    int readSome(uint8_t* bytes, size_t capacity, int timeoutMs);

    struct Line;          // the system's side of it
    Line* line_ = nullptr;
    std::string path_;
};

// "A1 00 30" and the like, for readable expectations.
Bytes hexBytes(const char* text);
std::string hexString(const Bytes& bytes);
