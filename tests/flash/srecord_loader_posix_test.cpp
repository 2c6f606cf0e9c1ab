// The S-record loader on what only POSIX has: a device that never ends a
// line, and a pipe of more than 2^31 lines.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "flash/srecord_loader.h"
#include "tests/flash/flash_fixture.h"

namespace {
class SRecordLoaderOnPosix : public FlashFixture {};

// A line that never ends (a device, a binary file) is refused at its first
// line, read no further than the longest record.
TEST_F(SRecordLoaderOnPosix, ALineThatNeverEndsIsRefusedAtOnce)
{
    SRecordError error;
    EXPECT_FALSE(loadSRecords("/dev/zero", target_.flashImage, error));
    EXPECT_EQ(error.fault, SRecordFault::NotARecord);
    EXPECT_EQ(error.line, 1);
}

// Past 2^31 lines the count goes on: a file of that many blank lines, from a
// pipe, names its bad last line. It reads 2 GiB, so the sanitized build,
// many times slower, leaves it to the plain one.
TEST_F(SRecordLoaderOnPosix, CountsLinesPastTwoToTheThirtyFirst)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "2 GiB through the sanitized loader takes minutes";
#endif
    constexpr int64_t blankLines = (int64_t{1} << 31) + 5;
    std::signal(SIGPIPE, SIG_IGN); // a reader that stops early fails the test, not the process
    ASSERT_EQ(::mkfifo("long.s19", 0600), 0);
    std::thread writer([] {
        const std::string chunk(1 << 20, '\n');
        std::ofstream fifo("long.s19", std::ios::binary);
        for (int64_t left = blankLines; left > 0; left -= static_cast<int64_t>(chunk.size())) {
            fifo.write(chunk.data(), static_cast<std::streamsize>(std::min<int64_t>(left, chunk.size())));
        }
        fifo << "X\n";
    });
    SRecordError error;
    EXPECT_FALSE(loadSRecords("long.s19", target_.flashImage, error));
    writer.join();
    EXPECT_EQ(error.fault, SRecordFault::NotARecord);
    EXPECT_EQ(error.line, blankLines + 1);
}
} // namespace
