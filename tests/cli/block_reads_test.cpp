// The dump's and the read's block reads on a scripted monitor: as few frames
// as the monitor's largest block (256 bytes, count byte FF) allows, the
// bytes of each block where they belong, and a reply longer than asked
// refused rather than taken shifted.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "cli/exit_status.h"
#include "cli/flash_jobs.h"
#include "cli/job.h"
#include "cli/target_jobs.h"
#include "link/serial_link.h"
#include "tests/support/line_peer.h"
#include "tests/support/temp_dir.h"

namespace {
// The byte the scripted memory holds at `address`: a different pattern in each 256-byte block.
uint8_t memoryAt(uint32_t address) { return static_cast<uint8_t>(address * 7 + (address >> 8)); }

// Bytes the monitor sends with its reply to one block read (the first is
// number 0): before the data, between the data and the tail, or after the tail.
enum class Place : uint8_t { BeforeData, BeforeTail, AfterTail };
struct Extra {
    int read = -1; // none
    Place place = Place::BeforeData;
    Bytes bytes;
};

// A monitor on `peer`, in a thread of its own, that answers what the jobs
// ask (the wake-up, byte reads, page register writes, block reads of
// memoryAt) until it is stopped; `extra` comes with one block read's reply.
class ScriptedMonitor {
public:
    explicit ScriptedMonitor(LinePeer& peer, Extra extra = {}) : peer_(peer), extra_(std::move(extra)) {}
    ~ScriptedMonitor() { stop(); }
    ScriptedMonitor(const ScriptedMonitor&) = delete;
    ScriptedMonitor& operator=(const ScriptedMonitor&) = delete;

    // Once the job is over: the block reads' frames, as the monitor saw them.
    std::string stop()
    {
        stopped_ = true;
        if (thread_.joinable()) thread_.join();
        return readFrames_;
    }

private:
    void serve()
    {
        const Bytes tail = {0xE0, 0x00, 0x3E};
        while (!stopped_) {
            // Short looks, so that a stop is seen; the job's frames come whole.
            const Bytes code = peer_.receive(1, 20);
            if (code.empty()) continue;
            Bytes data;
            if (code[0] == 0xA1) {
                peer_.receive(2, 10000);
                data = {0x00};
            } else if (code[0] == 0xA2) {
                peer_.receive(3, 10000);
            } else if (code[0] == 0xA7) {
                const Bytes frame = peer_.receive(3, 10000);
                if (frame.size() < 3) break;
                readFrames_ += (readFrames_.empty() ? "" : " ") + hexString({0xA7, frame[0], frame[1], frame[2]});
                const uint32_t address = frame[0] << 8 | frame[1];
                for (uint32_t i = 0; i <= frame[2]; ++i) data.push_back(memoryAt((address + i) & 0xFFFF));
            } else if (code[0] != 0x0D) {
                ADD_FAILURE() << "a frame the jobs do not send: " << hexString(code);
                break;
            }
            const bool faulty = code[0] == 0xA7 && reads_++ == extra_.read;
            Bytes reply;
            const auto add = [&reply](const Bytes& bytes) { reply.insert(reply.end(), bytes.begin(), bytes.end()); };
            if (faulty && extra_.place == Place::BeforeData) add(extra_.bytes);
            add(data);
            if (faulty && extra_.place == Place::BeforeTail) add(extra_.bytes);
            add(tail);
            if (faulty && extra_.place == Place::AfterTail) add(extra_.bytes);
            peer_.send(reply);
        }
    }

    LinePeer& peer_;
    const Extra extra_;
    std::atomic<bool> stopped_{false};
    std::string readFrames_;
    int reads_ = 0;
    std::thread thread_{[this] { serve(); }}; // last: starts once the rest is made
};

// The dump's row at `rowAddress` as harnox prints it (16 bytes or fewer).
std::string row(uint32_t rowAddress, int bytes)
{
    char text[128];
    int at = std::snprintf(text, sizeof text, "%04X ", rowAddress & 0xFFFF);
    for (int i = 0; i < 16; ++i) {
        at += i < bytes ? std::snprintf(text + at, sizeof text - at, " %02X", memoryAt((rowAddress + i) & 0xFFFF))
                        : std::snprintf(text + at, sizeof text - at, "   ");
    }
    return text;
}

TEST(DumpReads, AsFewFramesAsTheLargestBlockAllows)
{
    struct Case {
        uint16_t address;
        uint32_t count;
        const char* frames;
    };
    const Case cases[] = {
        {0x2000, 1000, "A7 20 00 FF A7 21 00 FF A7 22 00 FF A7 23 00 E7"},
        {0x2000, 256, "A7 20 00 FF"},
        {0x2010, 257, "A7 20 10 FF A7 21 10 00"},
        {0x0030, 1, "A7 00 30 00"},
        {0xFF80, 300, "A7 FF 80 FF A7 00 80 2B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        LinePeer peer;
        ScriptedMonitor monitor(peer);
        Job job{};
        job.options.port = peer.devicePath();
        job.options.timeoutSeconds = 5;
        testing::internal::CaptureStdout();
        const int started = startJob(job);
        const int status = started == ExitSuccess ? dumpJob(job, {c.address}, c.count) : started;
        const std::string out = testing::internal::GetCapturedStdout();
        closeSerialLink(job.target.serialLink);
        EXPECT_EQ(status, ExitSuccess);
        EXPECT_EQ(monitor.stop(), c.frames);
        // Every row, across the blocks' seams, holds its own addresses' bytes.
        for (uint32_t at = 0; at < c.count; at += 16) {
            const int bytes = c.count - at < 16 ? static_cast<int>(c.count - at) : 16;
            EXPECT_NE(out.find(row(c.address + at, bytes)), std::string::npos) << row(c.address + at, bytes);
        }
    }
}

// "the reply to the 256 bytes at 2100 was 260 bytes, not 256 and a tail: after the data came ...".
std::string longerReply(const char* place, int bytes, const Bytes& after)
{
    return std::string("the reply to the 256 bytes at ") + place + " was " + std::to_string(bytes) +
           " bytes, not 256 and a tail: after the data came " + hexString(after);
}

const Bytes Tail = {0xE0, 0x00, 0x3E};
const Bytes Noise = {0x5A};

Bytes joined(Bytes bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

// A byte of noise or a second tail with a block's reply: the dump prints
// nothing and fails, naming the block whose reply came longer (a second tail
// after one block's reply comes in front of the next one's).
TEST(DumpReads, AReplyLongerThanAskedFailsTheDump)
{
    const struct {
        Extra extra;
        std::string message;
    } cases[] = {
        {{1, Place::BeforeData, Noise}, longerReply("2100", 260, joined({memoryAt(0x21FF)}, Tail))},
        {{1, Place::BeforeTail, Noise}, longerReply("2100", 260, joined(Noise, Tail))},
        {{1, Place::BeforeTail, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}},
         longerReply("2100", 267, {}) + "... 55 66 77 88 E0 00 3E"},
        {{0, Place::AfterTail, Tail},
         longerReply("2100", 262, joined({memoryAt(0x21FD), memoryAt(0x21FE), memoryAt(0x21FF)}, Tail))},
        {{1, Place::AfterTail, Noise}, longerReply("2200", 260, joined({memoryAt(0x22FF)}, Tail))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        LinePeer peer;
        ScriptedMonitor monitor(peer, c.extra);
        Job job{};
        job.options.port = peer.devicePath();
        ASSERT_EQ(startJob(job), ExitSuccess);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = dumpJob(job, {0x2000}, 0x300);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        closeSerialLink(job.target.serialLink);
        monitor.stop();
        EXPECT_EQ(status, ExitTargetFailed);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "harnox: " + peer.devicePath() + ": " + c.message + "\n");
    }
}

// The same in a read of a flash page: the file is left as it was, and the
// block is named by its page.
TEST(DumpReads, AReplyLongerThanAskedLeavesTheReadsFile)
{
    TempDir folder;
    const std::string path = (folder.path() / "backup.s19").string();
    std::ofstream(path) << "the old copy";
    LinePeer peer;
    // Read 0 is the page register's.
    ScriptedMonitor monitor(peer, {2, Place::BeforeData, Noise});
    JobOptions options;
    options.port = peer.devicePath();
    options.quiet = true;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = readJob(options, path, {0x3C}, PageFileFormat::SRecords);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    monitor.stop();
    EXPECT_EQ(status, ExitTargetFailed);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "harnox: " + peer.devicePath() + ": " +
                       longerReply("3C:8100", 260, joined({memoryAt(0x81FF)}, Tail)) + "\n");
    std::stringstream kept;
    kept << std::ifstream(path).rdbuf();
    EXPECT_EQ(kept.str(), "the old copy");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}
} // namespace
