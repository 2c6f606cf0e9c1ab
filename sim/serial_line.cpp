#include "sim/serial_line.h"

namespace {
constexpr int ReadChunk = 256;
} // namespace

void resetSerialLine(SerialLine& line, bool paced, const Faults& faults)
{
    line.paced = paced;
    resetLineClock(line.receiveClock);
    resetLineClock(line.sendClock);
    line.received = 0;
    line.sent = 0;
    line.dropEvery = faults.dropEvery;
    line.silenceAfter = faults.silenceAfter;
}

void serveReceivedBytes(SerialLine& line, Board& board)
{
    uint8_t bytes[ReadChunk];
    const int count = readBoardPort(*line.port, bytes, ReadChunk);
    for (int i = 0; i < count; ++i) {
        if (line.paced) waitForByteTime(line.receiveClock);
        ++line.received;
        if (line.dropEvery != 0 && line.received % line.dropEvery == 0) continue;
        monitorReceive(board, bytes[i]);
        sendReply(line, board);
    }
}

void sendReply(SerialLine& line, Board& board)
{
    Reply& reply = board.reply;
    int count = reply.count;
    reply.count = 0;
    if (line.sent >= line.silenceAfter) return;
    if (line.silenceAfter - line.sent < static_cast<uint32_t>(count))
        count = static_cast<int>(line.silenceAfter - line.sent);
    line.sent += static_cast<uint32_t>(count);
    if (!line.paced) {
        writeBoardPort(*line.port, reply.bytes, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        waitForByteTime(line.sendClock);
        writeBoardPort(*line.port, reply.bytes + i, 1);
    }
}
