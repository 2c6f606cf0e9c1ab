#include "sim/host/serial_line.h"

namespace {
constexpr int ReadChunk = 256;
constexpr uint8_t Noise = 0x55;

using Clock = AdapterLatency::Clock;

void deliverHeldBytes(SerialLine& line)
{
    writeBoardPort(*line.port, line.adapter.bytes(), line.adapter.count());
    line.adapter.clear();
}

// Bytes that leave the line now: to the host, or into the adapter.
void deliver(SerialLine& line, const uint8_t* bytes, int count)
{
    if (!line.adapted) {
        writeBoardPort(*line.port, bytes, count);
        return;
    }
    const Clock::time_point now = Clock::now();
    if (line.adapter.due(now)) deliverHeldBytes(line);
    for (int i = 0; i < count; ++i)
        if (line.adapter.hold(bytes[i], now)) deliverHeldBytes(line);
}
} // namespace

void resetSerialLine(SerialLine& line, bool paced, int adapterMilliseconds, const Faults& faults)
{
    line.paced = paced;
    line.adapted = adapterMilliseconds > 0;
    line.adapter = AdapterLatency(std::chrono::milliseconds(adapterMilliseconds));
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
        deliver(line, reply.bytes, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        waitForByteTime(line.sendClock);
        deliver(line, reply.bytes + i, 1);
    }
}

bool babbling(const SerialLine& line) { return line.sent >= line.babbleAfter; }

void sendNoise(SerialLine& line) { deliver(line, &Noise, 1); }

void deliverDueBytes(SerialLine& line)
{
    if (line.adapted && line.adapter.due(Clock::now())) deliverHeldBytes(line);
}

long microsecondsToDelivery(const SerialLine& line)
{
    if (!line.adapted || !line.adapter.holding()) return -1;
    const auto left = std::chrono::ceil<std::chrono::microseconds>(line.adapter.dueAt() - Clock::now());
    return left.count() > 0 ? static_cast<long>(left.count()) : 0;
}

void dropHeldBytes(SerialLine& line) { line.adapter.clear(); }
