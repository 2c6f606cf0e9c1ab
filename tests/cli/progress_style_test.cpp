// The progress style a stream gets, on a pseudo-terminal and a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "cli/progress_meter.h"

namespace {
TEST(ProgressMeter, StyleFollowsTheStream)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::FILE* terminal = std::fopen(ptsname(master), "w");
    ASSERT_NE(terminal, nullptr);
    std::FILE* file = std::tmpfile();
    EXPECT_EQ(progressStyleFor(terminal, false), ProgressStyle::Bar);
    EXPECT_EQ(progressStyleFor(file, false), ProgressStyle::Tenths);
    EXPECT_EQ(progressStyleFor(terminal, true), ProgressStyle::Silent);
    EXPECT_EQ(progressStyleFor(file, true), ProgressStyle::Silent);
    std::fclose(terminal);
    std::fclose(file);
    close(master);
}
} // namespace
