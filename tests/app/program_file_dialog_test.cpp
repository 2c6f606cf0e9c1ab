// "Program File..." in the window, through the scripted platform's file
// dialog: the chosen file is erased and programmed, "Program" keeps it, the
// dialog opens where the last file was; the title is back to "Harnox" when
// the job's notice opens; a program file that cannot be opened is named by
// its full path.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/job_title.h"
#include "app/program_file_dialog.h"
#include "resources/resource_ids.h"
#include "tests/flash/flash_fixture.h"

namespace {
const char* Done = "E0 00 3E";
// Two bytes, 86 12 at 1000.
const char* BlinkFile = "S1051000861252\r\nS9030000FC\r\n";
const std::vector<std::string> ProgramErase = {"A2 00 30 3C", "B8", "A2 00 30 3E", "B8", "A2 00 30 3F", "B8"};

class ProgramFileDialog : public FlashFixture {
protected:
    void SetUp() override
    {
        FlashFixture::SetUp();
        // As the window starts: ETHERNET.s19 in the current folder, by its full path.
        useProgramFile(target_, "ETHERNET.s19");
        folder_ = std::filesystem::current_path().string();
        std::filesystem::create_directory("board");
        writeFile("board/blink.s19", BlinkFile);
        chosen_ = (std::filesystem::current_path() / "board" / "blink.s19").string();
    }

    // The program pages' erase, each frame answered as done.
    void answerTheErase()
    {
        for (const std::string& frame : ProgramErase) {
            EXPECT_EQ(sent(), frame);
            reply(Done);
        }
    }

    std::string folder_;
    std::string chosen_;
};

TEST_F(ProgramFileDialog, TheChosenFileIsErasedAndProgrammedAndProgramKeepsIt)
{
    platform_.answerNextFileDialog(chosen_);
    command(CommandProgramFile);
    ASSERT_EQ(platform_.fileDialogs.size(), 1u);
    EXPECT_EQ(platform_.fileDialogs[0].folder, folder_);
    EXPECT_EQ(std::string(platform_.fileDialogs[0].types.front().patterns).find("*.s19"), 0u);
    answerTheErase();
    EXPECT_EQ(sent(), "A2 00 30 3E");
    reply(Done);
    EXPECT_EQ(sent(), "A8 10 00 01 86 12");
    // The loop's title during the job, then the notice.
    showJobInTitle(target_);
    EXPECT_EQ(platform_.title, "Harnox - programming 0 %");
    reply(Done);
    ASSERT_EQ(dialogIds(), std::vector<int>{DialogDownloadDone});
    EXPECT_EQ(platform_.dialogs.back().title, "Harnox");
    EXPECT_EQ(target_.programFileName, chosen_);

    // "Program" takes the chosen file without a dialog.
    command(CommandProgram);
    EXPECT_EQ(sent(), "A2 00 30 3E");
    reply(Done);
    EXPECT_EQ(sent(), "A8 10 00 01 86 12");
    EXPECT_EQ(platform_.fileDialogs.size(), 1u);
}

TEST_F(ProgramFileDialog, TheDialogOpensInTheFolderLastUsedAndCancelChangesNothing)
{
    platform_.answerNextFileDialog(chosen_);
    command(CommandProgramFile);
    answerTheErase();
    reply(Done);
    reply(Done);
    sent();
    platform_.dialogs.clear();

    command(CommandProgramFile); // cancelled: no answer given
    ASSERT_EQ(platform_.fileDialogs.size(), 2u);
    EXPECT_EQ(platform_.fileDialogs[1].folder, std::filesystem::path(chosen_).parent_path().string());
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(platform_.dialogs.empty());
    EXPECT_EQ(target_.programFileName, chosen_);
}

TEST_F(ProgramFileDialog, AFileThatCannotBeOpenedIsNamedByItsFullPathAndTheReason)
{
    command(CommandProgram);
    ASSERT_EQ(dialogIds(), std::vector<int>{DialogFileError});
    const std::string full = (std::filesystem::current_path() / "ETHERNET.s19").string();
    EXPECT_EQ(lastNoticeText(), full + ": the file cannot be opened: " + std::strerror(ENOENT) + ".");
    EXPECT_EQ(sent(), "");
}
} // namespace
