#include "sim/serial_line.h"

namespace {
constexpr int ReadChunk = 256;
constexpr uint8_t Noise = 0x55;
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
    line.babbleAfter = faults.babbleAfter;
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
    const uint32_t quietAfter = line.silenceAfter < line.babbleAfter ? line.silenceAfter : line.babbleAfter;
    if (line.sent >= quietAfter) return;
    if (quietAfter - line.sent < static_cast<uint32_t>(count)) count = static_cast<int>(quietAfter - line.sent);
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

bool babbling(const SerialLine& line) { return line.sent >= line.babbleAfter; }

void sendNoise(SerialLine& line) { writeBoardPort(*line.port, &Noise, 1); }
