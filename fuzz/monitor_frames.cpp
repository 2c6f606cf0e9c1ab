#include "fuzz/monitor_frames.h"

namespace {
struct FrameKind {
    uint8_t code;
    int8_t length; // the write block: its head, the data follow
};

constexpr FrameKind frameKinds[] = {
    {0x0D, 1}, // wake-up
    {0xA1, 3}, // read byte
    {0xA2, 4}, // write byte
    {0xA3, 3}, // read word
    {0xA4, 5}, // write word
    {0xA7, 4}, // read block
    {0xA8, 4}, // write block: count - 1 in byte 3
    {0xA9, 1}, // read registers
    {0xAB, 3}, // write PC
    {0xAF, 2}, // write CCR
    {0xB1, 1}, // run
    {0xB2, 1}, // step
    {0xB3, 1}, // halt
    {0xB4, 1}, // reset
    {0xB6, 1}, // erase all
    {0xB8, 1}, // erase page
};
constexpr uint8_t WriteBlock = 0xA8;
} // namespace

int monitorFrameLength(const uint8_t* head, int have)
{
    for (const FrameKind& kind : frameKinds) {
        if (kind.code != head[0]) continue;
        if (kind.code != WriteBlock) return kind.length;
        return have < kind.length ? 0 : kind.length + head[3] + 1;
    }
    return -1;
}

bool endsWithTail(const uint8_t* reply, int count)
{
    if (count < 3) return false;
    const uint8_t code = reply[count - 3];
    const bool error = (code >= 0xE0 && code <= 0xE6) || code == 0xE9;
    return error && reply[count - 1] == 0x3E;
}
