#pragma once
// The line between the board's port and the monitor: paced to 115,200 baud
// with --paced, held as a USB-serial adapter holds it with --adapter-latency,
// and where the line faults (dropped bytes, silence, noise) happen.

#include <cstdint>

#include "sim/board/monitor.h"
#include "sim/board/pacing.h"
#include "sim/host/adapter_latency.h"
#include "sim/host/board_port.h"
#include "sim/host/faults.h"

struct SerialLine {
    BoardPort* port;
    bool paced;
    bool adapted; // the board's bytes go to the host through `adapter`
    AdapterLatency adapter;
    LineClock receiveClock;
    LineClock sendClock;
    uint32_t received;
    uint32_t sent;
    uint32_t dropEvery;    // 0: none dropped
    uint32_t silenceAfter; // NoLimit: never silent
    uint32_t babbleAfter;  // NoLimit: never babbles
};

// How often a babbling line sends its noise.
constexpr long NoiseMicroseconds = 1000;

// `adapterMilliseconds` 0: no adapter, the bytes go to the host as they leave the line.
void resetSerialLine(SerialLine& line, bool paced, int adapterMilliseconds, const Faults& faults);
// Takes what has arrived and hands it to the monitor byte by byte, sending
// each answer before the next byte is looked at.
void serveReceivedBytes(SerialLine& line, Board& board);
// Sends what the monitor has to send and empties its reply.
void sendReply(SerialLine& line, Board& board);
// True once the line has sent its first babbleAfter bytes: from then on it
// sends noise and no reply.
bool babbling(const SerialLine& line);
// One byte of noise, which starts no reply tail.
void sendNoise(SerialLine& line);
// The adapter's bytes that are due go to the host.
void deliverDueBytes(SerialLine& line);
// Microseconds until the adapter's held bytes are due, -1 when it holds none.
long microsecondsToDelivery(const SerialLine& line);
// What the adapter holds goes with a debugger that left.
void dropHeldBytes(SerialLine& line);
