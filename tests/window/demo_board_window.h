#pragma once
// The offscreen window on a harnox-sim board of its own: the board started,
// the window's link opened on it, both closed after; a menu item chosen by
// its text; the registers the window holds.
#include <QMenuBar>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/main_loop.h"
#include "link/serial_link.h"
#include "platform/qt/qt_platform.h"
#include "tests/sim/sim_process.h"
#include "tests/window/offscreen_window.h"

class DemoBoardWindow : public OffscreenWindow {
protected:
    unsigned pc() const { return ts_.registers.bytes[PcOffset] << 8 | ts_.registers.bytes[PcOffset + 1]; }
    unsigned sp() const { return ts_.registers.bytes[SpOffset] << 8 | ts_.registers.bytes[SpOffset + 1]; }

    // harnox-sim with `arguments`, and the window's link on it.
    void startBoard(const std::vector<std::string>& arguments)
    {
        board_ = std::make_unique<SimProcess>(arguments);
        ASSERT_TRUE(board_->started()) << simBinaryPath();
        board_->closeTerminal();
        // The board lifts the exclusive mode its first client left a moment later.
        for (int attempt = 0; attempt < 100 && target_.serialLink == InvalidSerialLink; ++attempt) {
            target_.serialLink = openSerialLinkAt(board_->devicePath().c_str());
            if (target_.serialLink == InvalidSerialLink) ::usleep(20000);
        }
        ASSERT_NE(target_.serialLink, InvalidSerialLink) << serialOpenError();
    }

    void TearDown() override
    {
        closeSerialLink(target_.serialLink);
        target_.serialLink = InvalidSerialLink;
        board_.reset();
        OffscreenWindow::TearDown();
    }

    // A menu item chosen, and the pass that takes its message.
    void menu(const char* text)
    {
        for (QAction* popup : offscreenPlatform().mainWindow()->menuBar()->actions()) {
            for (QAction* item : popup->menu()->actions()) {
                if (item->text() == text) item->trigger();
            }
        }
        runMainLoopPass(target_, board_->devicePath().c_str());
    }

    TargetState& ts_ = target_.targetState;
    std::unique_ptr<SimProcess> board_;
};
