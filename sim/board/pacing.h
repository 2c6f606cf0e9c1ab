#pragma once
// The times of a real board for --paced: the line at 115,200 baud 8N1 (ten
// bit times a byte), a page erase and the programming of a 16-bit word, and
// the program's run in real time.

#include <cstdint>
#include <ctime>

constexpr long ByteTimeNanoseconds = 86806;
constexpr long PageEraseMicroseconds = 300000;
constexpr long WordProgramMicroseconds = 30;

// The moment the line is free for the next byte in one direction.
struct LineClock {
    timespec next;
};

void resetLineClock(LineClock& clock);
// Waits until the line is free, then books one byte time on it.
void waitForByteTime(LineClock& clock);
void pauseMicroseconds(long microseconds);

// The real moment at which a run's simulated time was `simulatedNanoseconds`.
struct RunClock {
    timespec start;
    uint64_t simulatedNanoseconds;
};

void startRunClock(RunClock& clock, uint64_t simulatedNanoseconds);
// How long until the simulated moment is due in real time; 0 when it is.
long microsecondsUntil(const RunClock& clock, uint64_t simulatedNanoseconds);
