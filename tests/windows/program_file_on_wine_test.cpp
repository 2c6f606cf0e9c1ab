// "Program File..." in harnox.exe's window under Wine: the common dialog
// opens in the folder of the file "Program" uses, and the file typed into it
// is erased and programmed on the simulated board.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/sim/sim_process.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/wine_window.h"

namespace {
TEST(WindowOnWine, ProgramFileProgramsTheFileChosenInTheDialog)
{
    TempDir folder{"harnox-wine"};
    std::filesystem::create_directory(folder.path() / "board");
    std::filesystem::copy_file(demoImagePath(), folder.path() / "board" / "demo.s19");
    WineWindow window({"--simulate"}, folder.path().string());
    ASSERT_TRUE(window.waitForFocus()) << window.errorOutput();

    window.keys({"alt", "Right", "Right", "Right", "Right", "Down", "Up", "Return"}); // FLASH, its last item
    ASSERT_TRUE(waitForWindowNamed("Program File"));
    // The dialog shows the current folder, where ETHERNET.s19 would be.
    window.type("board\\demo.s19");
    window.keys({"Return"});
    ASSERT_TRUE(waitForWindowNamed("Download Successfully Terminated", 60000)) << window.errorOutput();
    window.keys({"Return"});
    ASSERT_TRUE(waitForWindowGone("Download Successfully Terminated"));
    window.keys({"alt+d", "b"});
    EXPECT_EQ(window.waitForExit(), 0);
}
} // namespace
