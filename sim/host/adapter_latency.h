#pragma once
// The latency timer of a USB-serial adapter, on the board's way to the host:
// the bytes that leave the line gather in the adapter and go to the host
// together once 62 have gathered (a USB packet's payload), or once the
// latency has passed since the first of them.

#include <chrono>
#include <cstdint>

constexpr int AdapterPacketBytes = 62;

class AdapterLatency {
public:
    using Clock = std::chrono::steady_clock;

    explicit AdapterLatency(Clock::duration latency = {}) : latency_(latency) {}

    // Takes a byte that left the line at `now`; true when the packet is full
    // and is to go at once (then cleared). Held bytes that are due by `now`
    // are to go before it.
    bool hold(uint8_t byte, Clock::time_point now);
    bool holding() const { return count_ > 0; }
    // When the held bytes go; while holding.
    Clock::time_point dueAt() const { return first_ + latency_; }
    bool due(Clock::time_point now) const { return holding() && now >= dueAt(); }
    // The held bytes, which the next hold starts afresh from.
    const uint8_t* bytes() const { return bytes_; }
    int count() const { return count_; }
    void clear() { count_ = 0; }

private:
    Clock::duration latency_;
    Clock::time_point first_{};
    uint8_t bytes_[AdapterPacketBytes]{};
    int count_ = 0;
};
