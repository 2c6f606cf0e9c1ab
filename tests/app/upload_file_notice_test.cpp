// "Upload Monitor" in the window whose file cannot be written: the notice
// names the file and the system's reason, and what was there stays.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "resources/resource_ids.h"
#include "tests/flash/flash_fixture.h"

namespace {
constexpr int UploadReads = 21;

struct UnwritableCase {
    const char* what;
    const char* fileName;
    int systemError;
};

class UploadFileNotice : public FlashFixture {
protected:
    // The monitor answers every read of the upload with zeros and a good tail.
    void answerEveryRead()
    {
        for (int i = 0; i < UploadReads; ++i) {
            const Bytes request = peer_.receive(4);
            ASSERT_EQ(request.size(), 4u);
            Bytes answer(request[3] + 1u, 0);
            answer.insert(answer.end(), {0xE0, 0x00, 0x3E});
            reply(answer);
        }
    }
};

TEST_F(UploadFileNotice, NamesTheFileAndTheReason)
{
    // Tests may run as root, where a folder's permissions do not bite: the
    // file's folder is missing, or the file's name is a folder's.
    std::filesystem::create_directory("Monitor.bin");
    const UnwritableCase cases[] = {
        {"a folder that does not exist", "no-such-folder/Monitor.bin", ENOENT},
        {"a folder in the file's place", "Monitor.bin", EISDIR},
    };
    for (const UnwritableCase& c : cases) {
        SCOPED_TRACE(c.what);
        platform_.dialogs.clear();
        target_.uploadFileName = c.fileName;
        command(CommandUploadMonitor);
        answerEveryRead();
        ASSERT_EQ(dialogIds(), std::vector<int>{DialogUploadError});
        EXPECT_EQ(lastNoticeText(), "The uploaded bytes could not be written to \"" + std::string(c.fileName) +
                                        "\": " + std::strerror(c.systemError) + ". The file was left as it was.");
    }
    EXPECT_TRUE(std::filesystem::is_directory("Monitor.bin"));
    EXPECT_EQ(directoryNames(), std::vector<std::string>{"Monitor.bin"});
}
} // namespace
