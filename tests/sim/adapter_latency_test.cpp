// The USB-serial adapter's rule on its own: when the bytes that left the
// line at given times go to the host, on a clock the test passes in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/host/adapter_latency.h"

namespace {
using Clock = AdapterLatency::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr milliseconds Latency{16};

// `count` bytes leaving the line together, `at` after the start.
struct Leaving {
    microseconds at;
    int count;
};

// A delivery to the host: when, and how many bytes.
struct Delivery {
    microseconds at;
    int count;
    bool operator==(const Delivery&) const = default;
};

void PrintTo(const Delivery& delivery, std::ostream* out)
{
    *out << delivery.count << " at " << delivery.at.count() << " us";
}

// Feeds the bytes as the board's line does, each batch after the held bytes
// that were due by then, and the rest at their time when no byte comes.
std::vector<Delivery> deliveries(const std::vector<Leaving>& script)
{
    const Clock::time_point start{};
    AdapterLatency adapter(Latency);
    std::vector<Delivery> sent;
    uint8_t next = 0; // the bytes count up as they leave the line
    auto deliver = [&](Clock::time_point at) {
        // They go in the order they left the line.
        for (int i = 0; i < adapter.count(); ++i)
            EXPECT_EQ(adapter.bytes()[i], static_cast<uint8_t>(next - adapter.count() + i));
        sent.push_back({std::chrono::duration_cast<microseconds>(at - start), adapter.count()});
        adapter.clear();
    };
    for (const Leaving& leaving : script) {
        const Clock::time_point now = start + leaving.at;
        if (adapter.due(now)) deliver(adapter.dueAt());
        for (int i = 0; i < leaving.count; ++i)
            if (adapter.hold(next++, now)) deliver(now);
    }
    if (adapter.holding()) deliver(adapter.dueAt());
    return sent;
}

TEST(AdapterLatency, HoldsShortRepliesForItsLatencyAndSendsFullPacketsAtOnce)
{
    const microseconds latency = Latency;
    struct Case {
        const char* what;
        std::vector<Leaving> script;
        std::vector<Delivery> expected;
    };
    const Case cases[] = {
        {"62 bytes at once go at once", {{microseconds(500), 62}}, {{microseconds(500), 62}}},
        {"1 byte goes after the latency", {{microseconds(500), 1}}, {{microseconds(500) + latency, 1}}},
        {"a trickle goes the latency after its first byte",
         {{microseconds(0), 1}, {microseconds(5000), 1}, {microseconds(10000), 1}, {microseconds(15999), 1}},
         {{latency, 4}}},
        {"63 bytes: 62 at once, 1 after the latency", {{microseconds(0), 63}}, {{microseconds(0), 62}, {latency, 1}}},
        {"a byte when the latency has run starts the next hold",
         {{microseconds(0), 3}, {latency, 3}},
         {{latency, 3}, {2 * latency, 3}}},
        {"the bytes after a full packet are held from their own first",
         {{microseconds(0), 61}, {microseconds(3000), 2}, {microseconds(4000), 1}},
         {{microseconds(3000), 62}, {microseconds(3000) + latency, 2}}},
        {"a paced reply of 100 bytes, one every 100 us",
         {},
         {{microseconds(6100), 62}, {microseconds(6200) + latency, 38}}},
    };
    for (const Case& c : cases) {
        std::vector<Leaving> script = c.script;
        if (script.empty())
            for (int i = 0; i < 100; ++i) script.push_back({microseconds(i * 100), 1});
        EXPECT_EQ(deliveries(script), c.expected) << c.what;
    }
}
} // namespace
