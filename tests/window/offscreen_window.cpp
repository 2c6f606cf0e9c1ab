#include "tests/window/offscreen_window.h"

#include "app/main_window_proc.h"
#include "app/outcome_notices.h"
#include "cli/exit_status.h"
#include "link/serial_link.h"

QtPlatform& offscreenPlatform()
{
    static int argc = 1;
    static char name[] = "harnox_window_tests";
    static char* argv[] = {name, nullptr};
    return installQtPlatform(argc, argv, ExitUsage);
}

void OffscreenWindow::SetUp()
{
    installPlatform(&offscreenPlatform());
    target_.outcomeReceiver = [this](const Outcome& outcome) { showOutcome(target_, outcome, symbols_.table.get()); };
    ASSERT_TRUE(offscreenPlatform().createMainWindow(
        "Harnox", "HARNOX", [this](const Message& message) { return mainWindowProc(target_, message, &symbols_); }));
    offscreenPlatform().showMainWindow();
}

void OffscreenWindow::TearDown()
{
    closeSerialLink(target_.serialLink);
    target_.serialLink = InvalidSerialLink;
    if (offscreenPlatform().mainWindow() != nullptr) offscreenPlatform().destroyMainWindow();
}
