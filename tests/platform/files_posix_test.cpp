// The file layer on POSIX: a file put in the place of another takes the old
// one's mode and owner, so a backup kept private (600) stays private.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {
// A temporary file beside `target` holding `text`, closed; its name.
std::string temporaryWith(const std::string& target, const std::string& text)
{
    std::string path;
    const FileHandle file = createTemporaryFileBeside(target.c_str(), path);
    EXPECT_NE(file, NoFile);
    EXPECT_TRUE(writeFileBytes(file, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size())));
    EXPECT_TRUE(closeFile(file));
    return path;
}

struct stat statusOf(const std::string& path)
{
    struct stat status{};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

std::string textOf(const std::string& path)
{
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

TEST(ReplaceFile, TheNewFileTakesTheOldOnesMode)
{
    TempDir folder;
    for (const mode_t mode : {0600, 0640, 0604, 0400, 0755, 02750}) {
        SCOPED_TRACE(mode);
        const std::string target = (folder.path() / ("backup" + std::to_string(mode))).string();
        std::ofstream(target) << "the old copy";
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        ASSERT_TRUE(replaceFile(temporaryWith(target, "the new copy").c_str(), target.c_str()));
        EXPECT_EQ(statusOf(target).st_mode & 07777, mode);
        EXPECT_EQ(textOf(target), "the new copy");
    }
    // Where nothing was, the file has what any new file gets.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const std::string fresh = (folder.path() / "fresh").string();
    ASSERT_TRUE(replaceFile(temporaryWith(fresh, "new").c_str(), fresh.c_str()));
    EXPECT_EQ(statusOf(fresh).st_mode & 07777, 0666 & ~mask);
}

// Only a process that may give files away (root) passes another owner on.
TEST(ReplaceFile, TheNewFileTakesTheOldOnesOwnerWhereTheSystemAllows)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file another owner";
    TempDir folder;
    const std::string target = (folder.path() / "Monitor.bin").string();
    std::ofstream(target) << "the old copy";
    ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(target.c_str(), 04600), 0);
    ASSERT_TRUE(replaceFile(temporaryWith(target, "the new copy").c_str(), target.c_str()));
    const struct stat status = statusOf(target);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);
    EXPECT_EQ(status.st_mode & 07777, 04600u);
}
} // namespace
