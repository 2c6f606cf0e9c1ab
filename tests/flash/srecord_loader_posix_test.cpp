// The S-record loader on what only POSIX has: a device, which no reading may
// wait on, and more than 2^31 lines held in memory.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "flash/srecord_loader.h"
#include "platform/files.h"
#include "tests/flash/flash_fixture.h"

namespace {
class SRecordLoaderOnPosix : public FlashFixture {};

// A device is refused at its open, before a byte of it is read.
TEST_F(SRecordLoaderOnPosix, ADeviceIsRefusedAtOnce)
{
    SRecordError error;
    EXPECT_FALSE(loadSRecords("/dev/zero", target_.flashImage, error));
    EXPECT_EQ(error.fault, SRecordFault::CannotOpen);
    EXPECT_EQ(error.systemError, FileIsDevice);
    EXPECT_EQ(error.line, 0);
}

// Past 2^31 lines the count goes on: that many blank lines, then a bad one,
// name the bad one. The 2 GiB are one MiB of line ends mapped again and
// again, so they take next to no memory; reading them takes long enough that the
// sanitized build, many times slower, leaves it to the plain one.
TEST_F(SRecordLoaderOnPosix, CountsLinesPastTwoToTheThirtyFirst)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "2 GiB through the sanitized loader takes minutes";
#endif
    const size_t page = size_t{1} << 20; // a whole number of pages, and few enough mappings
    const std::string tail = "\n\n\n\n\nX\n"; // five more blank lines, then the bad one
    const size_t blankBytes = size_t{1} << 31;
    const size_t size = blankBytes + tail.size();
    const int blanks = ::memfd_create("blank lines", MFD_CLOEXEC);
    ASSERT_GE(blanks, 0);
    ASSERT_EQ(::ftruncate(blanks, static_cast<off_t>(page)), 0);
    void* lineEnds = ::mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_SHARED, blanks, 0);
    ASSERT_NE(lineEnds, MAP_FAILED);
    std::memset(lineEnds, '\n', page);
    ::munmap(lineEnds, page);

    auto* region = static_cast<uint8_t*>(
        ::mmap(nullptr, blankBytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    ASSERT_NE(region, MAP_FAILED);
    for (size_t at = 0; at < blankBytes; at += page) {
        ASSERT_NE(::mmap(region + at, page, PROT_READ, MAP_SHARED | MAP_FIXED, blanks, 0), MAP_FAILED);
    }
    std::memcpy(region + blankBytes, tail.data(), tail.size());

    SRecordError error;
    EXPECT_FALSE(loadSRecordBytes(region, size, target_.flashImage, error));
    ::munmap(region, blankBytes + page);
    ::close(blanks);
    EXPECT_EQ(error.fault, SRecordFault::NotARecord);
    EXPECT_EQ(error.line, static_cast<int64_t>(blankBytes) + 5 + 1);
}
} // namespace
