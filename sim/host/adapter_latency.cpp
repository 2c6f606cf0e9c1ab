#include "sim/host/adapter_latency.h"

bool AdapterLatency::hold(uint8_t byte, Clock::time_point now)
{
    if (count_ == 0) first_ = now;
    bytes_[count_++] = byte;
    return count_ == AdapterPacketBytes;
}
