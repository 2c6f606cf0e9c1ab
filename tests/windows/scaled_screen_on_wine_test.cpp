// harnox.exe's window and dialogs on Wine's screen at 96 DPI (100 %) and at
// 144 (150 %), read back from the screen: at 144 everything is one and a
// half times its size at 96, and at 96 the window is laid out as it always
// was. The Win32 cases run at 144 as well: every dialog's text fits.
#include <gtest/gtest.h>

#include <algorithm>

#include "resources/client_area.h"
#include "tests/sim/sim_process.h"
#include "tests/windows/wine_programs.h"
#include "tests/windows/wine_window.h"

namespace {
// The register view's place in units of 96 DPI: its lines start at x 200,
// PC's at y 70, CCR's 80 below; a PC line is 16 cells long.
constexpr int ViewLeft = 200;
constexpr int PcLineTop = 70;
constexpr int PcToCcr = 80;
constexpr int PcLineCells = 16;
// One watched value of two bytes: the strip takes two rows of 16.
constexpr int WatchStripHeight = 32;

struct WindowOnScreen {
    int clientWidth;
    int pcFromBottom; // the PC line's top above the client area's bottom
    int pcLeft;
    int cellWidth;
    int cellHeight;
    int pcToCcr;
    PixelRect memoryDialog;
};

// The window on the demo board after the wake-up, which paints PC and CCR
// as changed, with a watched value and the Memory dialog opened once.
WindowOnScreen windowAt(int dpi)
{
    const ScreenDpi screen(dpi);
    SimProcess board({"--image", demoImagePath()});
    board.closeTerminal();
    pointComNineAt(board.devicePath());
    WineWindow window({"--port", "COM9", "--watch", "1000"});
    WindowOnScreen shown{};
    EXPECT_TRUE(window.waitForFocus()) << window.errorOutput();
    waitForGreenBands({0, PcToCcr * dpi / 96});
    const PixelRect place = windowPlace("Harnox");
    const std::vector<PixelRect> bands = greenBands();
    EXPECT_EQ(bands.size(), 2u);
    if (bands.size() == 2) {
        const PixelRect& pc = bands[0];
        shown = {place.width, place.top + place.height - pc.top, pc.left - place.left, pc.width / PcLineCells,
                 pc.height, bands[1].top - pc.top, {}};
    }
    window.keys({"alt+m", "d"});
    EXPECT_TRUE(waitForWindowNamed("Memory"));
    shown.memoryDialog = windowPlace("Memory");
    window.keys({"Escape"});
    EXPECT_TRUE(waitForWindowGone("Memory"));
    window.keys({"alt+d", "b"});
    EXPECT_EQ(window.waitForExit(), 0);
    return shown;
}

TEST(ScaledScreenOnWine, At144DpiTheWindowIsOneAndAHalfTimesItsSizeAt96)
{
    const WindowOnScreen at96 = windowAt(96);
    // As the layout gives it in pixels of 96 DPI.
    EXPECT_EQ(at96.cellHeight, 16);
    EXPECT_EQ(at96.clientWidth, std::max(ListingRight, DumpLeft + DumpRowCharacters * at96.cellWidth) + ClientMargin);
    EXPECT_EQ(at96.pcFromBottom, DumpBottom + ClientMargin + WatchStripHeight - PcLineTop);
    EXPECT_EQ(at96.pcLeft, ViewLeft);
    EXPECT_EQ(at96.pcToCcr, PcToCcr);

    const WindowOnScreen at144 = windowAt(144);
    EXPECT_NEAR(at144.clientWidth, at96.clientWidth * 1.5, 1.0);
    EXPECT_NEAR(at144.pcFromBottom, at96.pcFromBottom * 1.5, 1.0);
    EXPECT_NEAR(at144.pcLeft, at96.pcLeft * 1.5, 1.0);
    EXPECT_NEAR(at144.cellWidth, at96.cellWidth * 1.5, 1.0);
    EXPECT_NEAR(at144.cellHeight, at96.cellHeight * 1.5, 1.0);
    EXPECT_NEAR(at144.pcToCcr, at96.pcToCcr * 1.5, 1.0);
    // A dialog's pixels follow its font's, whose average width is whole
    // pixels at each scale.
    EXPECT_NEAR(at144.memoryDialog.width, at96.memoryDialog.width * 1.5, at96.memoryDialog.width * 0.1);
    EXPECT_NEAR(at144.memoryDialog.height, at96.memoryDialog.height * 1.5, at96.memoryDialog.height * 0.1);
}

TEST(ScaledScreenOnWine, At144DpiEveryDialogsTextFitsItsControl)
{
    const ScreenDpi screen(144);
    const HarnoxRun run = runProgram({"wine", windowsBuildPath("tests/windows/harnox_win32_window_tests.exe"),
                                      "--gtest_filter=Win32Window.EveryDialogsTextsFitTheirControls"});
    EXPECT_EQ(run.status, 0) << run.out;
}
} // namespace
