// harnox.exe's Win32 window under Wine on Xvfb, worked with the keyboard as
// a user works it: on a scripted monitor for the bytes that go out, on the
// Linux harnox-sim for a stop sequence, and on harnox-sim.exe with --simulate.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/sim/sim_process.h"
#include "tests/support/line_peer.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/wine_programs.h"
#include "tests/windows/wine_window.h"

namespace {
// The register lines are 20 pixels apart: SP, PC, IY, IX, D, CCR.
constexpr int PcLine = 20;
constexpr int CcrLine = 100;

// Opens "&Display Memory" and waits for its dialog.
void openMemoryDialog(WineWindow& window)
{
    window.keys({"alt+m", "d"});
    ASSERT_TRUE(waitForWindowNamed("Memory"));
}

// Replaces what the dialog's edit holds; the entry has at most four digits.
void enterInEdit(WineWindow& window, const std::string& text)
{
    window.keys({"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    window.type(text);
}

void quitByMenu(WineWindow& window)
{
    window.keys({"alt+d", "b"});
    EXPECT_EQ(window.waitForExit(), 0);
}

TEST(WindowOnWine, FramesOfTheMenuTheDialogsAndTheKeys)
{
    LinePeer monitor;
    pointComNineAt(monitor.devicePath());
    WineWindow window({"--port", "COM9"});
    ASSERT_TRUE(window.waitForFocus()) << window.errorOutput();
    EXPECT_EQ(hexString(monitor.receive(1, 20000)), "0D"); // the wake-up byte

    window.keys({"alt+m", "Up", "Return"}); // "Upload Monitor", the last item
    EXPECT_EQ(hexString(monitor.receive(4, 5000)), "A7 F8 00 63");

    openMemoryDialog(window);
    enterInEdit(window, "2000");
    window.keys({"Return"});
    EXPECT_EQ(hexString(monitor.receive(4, 5000)), "A7 20 00 63");

    // Escape stores nothing; the dump is asked for all the same, at the
    // address kept.
    openMemoryDialog(window);
    enterInEdit(window, "3000");
    window.keys({"Escape"});
    EXPECT_TRUE(waitForWindowGone("Memory"));
    EXPECT_EQ(hexString(monitor.receive(4, 5000)), "A7 20 00 63");

    // F11, and F10, which Win32 hands over as a system key.
    window.keys({"F11"});
    EXPECT_EQ(hexString(monitor.receive(1, 5000)), "B2");
    window.keys({"F10"});
    EXPECT_EQ(hexString(monitor.receive(1, 5000)), "B2");

    quitByMenu(window);
    EXPECT_EQ(hexString(monitor.receiveAll(300)), ""); // nothing is sent at exit
}

// The notice, then the end with status 2, as the command line's for a port
// that cannot be opened.
void expectPortRefused(WineWindow& window, const std::string& reason)
{
    ASSERT_TRUE(waitForWindowNamed("Error opening COM1"));
    window.keys({"Return"});
    EXPECT_EQ(window.waitForExit(), 2);
    EXPECT_NE(window.errorOutput().find(reason), std::string::npos) << window.errorOutput();
}

TEST(WindowOnWine, WithoutItsDeviceCom1IsRefused)
{
    ComOneWithoutDevice missing;
    WineWindow window({});
    expectPortRefused(window, "harnox: \\\\.\\COM1: cannot open");
}

// Wine does not keep a second program off a COM port, but a board's pipe
// has room for one: the second Harnox is refused while the first holds it.
TEST(WindowOnWine, APortAnotherHarnoxHoldsIsRefused)
{
    WineSimulator board;
    ASSERT_FALSE(board.pipeName().empty());
    WineWindow first({"--port", board.pipeName()});
    ASSERT_TRUE(first.waitForFocus()) << first.errorOutput();
    WineWindow second({"--port", board.pipeName()});
    expectPortRefused(second, "in use by another program");
    ASSERT_TRUE(first.waitForFocus()) << first.errorOutput();
    quitByMenu(first);
}

// Each stop sequence paints the registers that changed on green. The
// wake-up finds the board stopped at the demo's entry: PC 4093 and CCR D0
// differ from the zeros held before.
TEST(WindowOnWine, AStopSequencePaintsTheChangedRegistersGreen)
{
    SimProcess board({"--image", demoImagePath()});
    board.closeTerminal();
    pointComNineAt(board.devicePath());
    WineWindow window({"--port", "COM9"});
    ASSERT_TRUE(window.waitForFocus()) << window.errorOutput();
    const std::vector<int> wakeUp = waitForGreenBands({0, CcrLine - PcLine});
    ASSERT_EQ(wakeUp.size(), 2u);

    // LDS #3F80 changes SP and PC.
    window.keys({"F11"});
    const std::vector<int> first = waitForGreenBands({0, PcLine});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1], wakeUp[0]);
    // LDY #0000 changes PC and sets Z in the CCR.
    window.keys({"F10"});
    const std::vector<int> second = waitForGreenBands({0, CcrLine - PcLine});
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second, wakeUp);
    quitByMenu(window);
}

// --simulate starts harnox-sim.exe beside harnox.exe: the demo is programmed
// from the current folder, the board reset and stepped.
TEST(WindowOnWine, SimulateProgramsResetsAndSteps)
{
    TempDir folder{"harnox-wine"};
    std::filesystem::copy_file(demoImagePath(), folder.path() / "ETHERNET.s19");
    WineWindow window({"--simulate"}, folder.path().string());
    ASSERT_TRUE(window.waitForFocus()) << window.errorOutput();
    // The wake-up finds the board in its monitor, at F800: PC and CCR are new.
    const std::vector<int> wakeUp = waitForGreenBands({0, CcrLine - PcLine});
    ASSERT_EQ(wakeUp.size(), 2u);

    window.keys({"alt", "Right", "Right", "Right", "Right", "Down", "Down", "Down", "Return"}); // FLASH, "Program"
    ASSERT_TRUE(waitForWindowNamed("Download Successfully Terminated", 30000));
    window.keys({"Return"});
    ASSERT_TRUE(waitForWindowGone("Download Successfully Terminated"));
    window.keys({"alt", "Right", "Down", "Down", "Down", "Down", "Down", "Return"}); // Debug, "Reset"
    // The reset leads to the demo's entry: PC alone is new.
    const std::vector<int> reset = waitForGreenBands({0});
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(reset[0], wakeUp[0]);

    // The demo's first step changes SP and PC, its second PC and CCR.
    window.keys({"F11"});
    const std::vector<int> first = waitForGreenBands({0, PcLine});
    ASSERT_EQ(first.size(), 2u);
    window.keys({"F11"});
    const std::vector<int> second = waitForGreenBands({0, CcrLine - PcLine});
    EXPECT_EQ(second, wakeUp);
    quitByMenu(window);
}

TEST(CommandLineOnWine, SimulateProgramsTheDemo)
{
    const HarnoxRun run = runOnWine({"program", demoImagePath(), "--simulate", "--quiet"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, demoImagePath() + ": 197 bytes programmed and verified\n");
}
} // namespace
