#include "sim/board/pacing.h"

#include <cerrno>

namespace {
constexpr long NanosecondsPerSecond = 1000000000;

bool isBefore(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

void addNanoseconds(timespec& time, long nanoseconds)
{
    time.tv_nsec += nanoseconds;
    time.tv_sec += time.tv_nsec / NanosecondsPerSecond;
    time.tv_nsec %= NanosecondsPerSecond;
}

void sleepUntil(const timespec& moment)
{
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &moment, nullptr) == EINTR) {
    }
}
} // namespace

void resetLineClock(LineClock& clock) { clock_gettime(CLOCK_MONOTONIC, &clock.next); }

void waitForByteTime(LineClock& clock)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // An idle line does not save up time for a burst later, but a wake-up
    // that came a little late keeps the line's rate: the next byte goes at
    // once, as a UART sends its bytes back to back.
    timespec idleSince = clock.next;
    addNanoseconds(idleSince, ByteTimeNanoseconds);
    if (isBefore(idleSince, now)) clock.next = now;
    else if (isBefore(now, clock.next)) sleepUntil(clock.next);
    addNanoseconds(clock.next, ByteTimeNanoseconds);
}

void pauseMicroseconds(long microseconds)
{
    timespec moment{};
    clock_gettime(CLOCK_MONOTONIC, &moment);
    addNanoseconds(moment, microseconds * 1000);
    sleepUntil(moment);
}

void startRunClock(RunClock& clock, uint64_t simulatedNanoseconds)
{
    clock_gettime(CLOCK_MONOTONIC, &clock.start);
    clock.simulatedNanoseconds = simulatedNanoseconds;
}

long microsecondsUntil(const RunClock& clock, uint64_t simulatedNanoseconds)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t elapsed =
        int64_t{now.tv_sec - clock.start.tv_sec} * NanosecondsPerSecond + (now.tv_nsec - clock.start.tv_nsec);
    const int64_t ahead = static_cast<int64_t>(simulatedNanoseconds - clock.simulatedNanoseconds) - elapsed;
    return ahead > 0 ? static_cast<long>(ahead / 1000) : 0;
}
