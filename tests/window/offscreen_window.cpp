#include "tests/window/offscreen_window.h"

#include "app/main_loop.h"
#include "app/main_window_proc.h"
#include "link/frames.h"
#include "link/target_state.h"

QtPlatform& offscreenPlatform()
{
    static int argc = 1;
    static char name[] = "harnox_window_tests";
    static char* argv[] = {name, nullptr};
    return installQtPlatform(argc, argv);
}

void resetProgram()
{
    resetTargetState();
    resetFrames();
    resetMainLoop();
    installPlatform(&offscreenPlatform());
}

void OffscreenWindow::SetUp()
{
    resetProgram();
    ASSERT_TRUE(offscreenPlatform().createMainWindow("Harnox", "HARNOX", mainWindowProc));
    offscreenPlatform().showMainWindow();
}

void OffscreenWindow::TearDown()
{
    if (offscreenPlatform().mainWindow() != nullptr) offscreenPlatform().destroyMainWindow();
}
