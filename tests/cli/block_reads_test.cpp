// The dump's reads on a scripted monitor: as few frames as the monitor's
// largest block (256 bytes, count byte FF) allows, and the bytes of each
// block where they belong.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "cli/exit_status.h"
#include "cli/job.h"
#include "cli/target_jobs.h"
#include "link/serial_link.h"
#include "tests/support/line_peer.h"

namespace {
// The byte the scripted memory holds at `address`: a different pattern in each 256-byte block.
uint8_t memoryAt(uint32_t address) { return static_cast<uint8_t>(address * 7 + (address >> 8)); }

// A monitor that answers what the job asks (the wake-up, byte reads, block
// reads) until `readBytes` bytes have been read in blocks; the block reads'
// frames, as it saw them.
std::string answerUntilRead(LinePeer& peer, uint32_t readBytes)
{
    const Bytes done = {0xE0, 0x00, 0x3E};
    std::string readFrames;
    for (uint32_t read = 0; read < readBytes;) {
        const Bytes code = peer.receive(1, 10000);
        if (code.empty()) break;
        Bytes reply;
        if (code[0] == 0xA1) {
            peer.receive(2, 10000);
            reply = {0x00};
        } else if (code[0] == 0xA7) {
            const Bytes frame = peer.receive(3, 10000);
            if (frame.size() < 3) break;
            readFrames += (readFrames.empty() ? "" : " ") + hexString({0xA7, frame[0], frame[1], frame[2]});
            const uint32_t address = frame[0] << 8 | frame[1];
            for (uint32_t i = 0; i <= frame[2]; ++i) reply.push_back(memoryAt((address + i) & 0xFFFF));
            read += frame[2] + 1;
        } else if (code[0] != 0x0D) {
            ADD_FAILURE() << "a frame the dump does not send: " << hexString(code);
            break;
        }
        reply.insert(reply.end(), done.begin(), done.end());
        peer.send(reply);
    }
    return readFrames;
}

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
        std::string frames;
        std::thread monitor([&] { frames = answerUntilRead(peer, c.count); });
        Job job{};
        job.options.port = peer.devicePath();
        job.options.timeoutSeconds = 5;
        testing::internal::CaptureStdout();
        const int started = startJob(job);
        const int status = started == ExitSuccess ? dumpJob(job, {c.address}, c.count) : started;
        const std::string out = testing::internal::GetCapturedStdout();
        monitor.join();
        closeSerialLink(job.target.serialLink);
        EXPECT_EQ(status, ExitSuccess);
        EXPECT_EQ(frames, c.frames);
        // Every row, across the blocks' seams, holds its own addresses' bytes.
        for (uint32_t at = 0; at < c.count; at += 16) {
            const int bytes = c.count - at < 16 ? static_cast<int>(c.count - at) : 16;
            EXPECT_NE(out.find(row(c.address + at, bytes)), std::string::npos) << row(c.address + at, bytes);
        }
    }
}
} // namespace
