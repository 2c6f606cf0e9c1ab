// The window on the simulated board when the board goes away: the notice
// once, "Harnox - no line", no processor time spent, and after a new board
// comes up at the same device a command works again without a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMetaObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/main_loop.h"
#include "app/outcome_notices.h"
#include "link/frames.h"
#include "link/serial_link.h"
#include "platform/qt/qt_dialog.h"
#include "resources/resource_ids.h"
#include "tests/sim/sim_process.h"
#include "tests/support/process_cpu_time.h"
#include "tests/support/temp_dir.h"
#include "tests/window/offscreen_window.h"

namespace {
QtPlatform& qtPlatform() { return offscreenPlatform(); }

class LineGoneOnSim : public OffscreenWindow {
protected:
    void SetUp() override
    {
        OffscreenWindow::SetUp();
        target_.outcomeReceiver = [this](const Outcome& outcome) {
            if (outcome.transaction == Transaction::StopSequence) ++stops_;
            showOutcome(target_, outcome);
        };
        startBoard();
        target_.serialLink = openSerialLinkAt(device_.c_str());
        ASSERT_NE(target_.serialLink, InvalidSerialLink) << serialOpenError();
        // The user reads each notice and closes it.
        watcher_.setInterval(20);
        QObject::connect(&watcher_, &QTimer::timeout, [this] {
            auto* dialog = dynamic_cast<QtDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            notices_.push_back(static_cast<QLabel*>(dialog->item(ControlNoticeText))->text().toStdString());
            dialog->close();
        });
        watcher_.start();
        sendFrame(target_, WakeUpByte);
        ASSERT_TRUE(runUntil([this] { return stops_ == 1 && target_.targetState.replyState == ReplyState::Idle; }));
    }

    void TearDown() override
    {
        watcher_.stop();
        board_.reset();
        OffscreenWindow::TearDown();
    }

    // A fresh board whose terminal `device_` names, free for the window to take.
    void startBoard()
    {
        board_ = std::make_unique<SimProcess>(std::vector<std::string>{"--link", device_});
        ASSERT_TRUE(board_->started()) << simBinaryPath();
        board_->closeTerminal();
        // The board lifts the exclusive mode its first client left a moment later.
        SerialLink probe = InvalidSerialLink;
        for (int attempt = 0; attempt < 500 && probe == InvalidSerialLink; ++attempt) {
            probe = openSerialLinkAt(device_.c_str());
            if (probe == InvalidSerialLink) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_NE(probe, InvalidSerialLink) << serialOpenError();
        closeSerialLink(probe);
    }

    bool pass() { return runMainLoopPass(target_, device_.c_str()); }

    // Passes until `done` holds, for at most 20 seconds.
    bool runUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pass();
        }
        return true;
    }

    std::string title() const { return qtPlatform().mainWindow()->windowTitle().toStdString(); }

    TempDir folder_{"harnox-line-gone"};
    const std::string device_ = (folder_.path() / "board").string();
    std::unique_ptr<SimProcess> board_;
    QTimer watcher_;
    std::vector<std::string> notices_;
    int stops_ = 0;
};

TEST_F(LineGoneOnSim, TheNoticeOnceNoLineMeanwhileAndACommandWorksOnTheNextBoard)
{
    board_->stop();
    ASSERT_TRUE(runUntil([this] { return !notices_.empty(); }));
    EXPECT_EQ(notices_[0].rfind("The serial line went away (" + device_ + ": ", 0), 0u) << notices_[0];
    EXPECT_EQ(title(), "Harnox - no line");

    // With the line closed a pass sleeps until the window has something:
    // here a menu command that does not talk to the board, from elsewhere.
    watcher_.stop();
    QAction* memoryMap = nullptr;
    for (QAction* popup : qtPlatform().mainWindow()->menuBar()->actions()) {
        for (QAction* item : popup->menu()->actions()) {
            if (item->text() == "Get Memory Map") memoryMap = item;
        }
    }
    ASSERT_NE(memoryMap, nullptr);
    std::thread user([memoryMap] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        QMetaObject::invokeMethod(memoryMap, [memoryMap] { memoryMap->trigger(); }, Qt::QueuedConnection);
    });
    const double cpu = processCpuSeconds();
    pass();
    user.join();
    EXPECT_LT(processCpuSeconds() - cpu, 0.2);
    EXPECT_TRUE(qtPlatform().peekMessage()); // what ended the pass's wait
    watcher_.start();
    EXPECT_EQ(notices_.size(), 1u);
    EXPECT_EQ(title(), "Harnox - no line");

    // A new board at the same device: F11 opens it, wakes it (its reset
    // report brings the registers) and steps.
    startBoard();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    QApplication::sendEvent(qtPlatform().mainWindow(), &press);
    ASSERT_TRUE(runUntil([this] { return stops_ == 3 && target_.targetState.replyState == ReplyState::Idle; }));
    EXPECT_TRUE(target_.targetState.registersValid);
    EXPECT_EQ(notices_.size(), 1u);
    EXPECT_EQ(title(), "Harnox");
}
} // namespace
