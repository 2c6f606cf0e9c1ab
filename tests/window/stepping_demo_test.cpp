// The window on the simulated board with the demo and its symbols, from the
// Debug menu: "Run to..." the loop's top by name, "Step Over Line" through
// the loop, "Step Over" the JSR, the title meanwhile, the watched sum, and
// "Set Watchpoint..." on the sum, which the pass's end writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <unistd.h>

#include "app/main_loop.h"
#include "link/reply_parser.h"
#include "link/serial_link.h"
#include "link/watch_list.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_platform.h"
#include "resources/resource_ids.h"
#include "tests/sim/sim_process.h"
#include "tests/window/demo_board_window.h"
#include "views/register_view.h"

namespace {
class SteppingDemo : public DemoBoardWindow {
protected:
    void SetUp() override
    {
        OffscreenWindow::SetUp();
        ElfError error;
        symbols_.table = std::make_unique<SymbolTable>();
        ASSERT_TRUE(loadSymbolTable(HARNOX_SIM_BUILD_DIR "/demo/demo.elf", *symbols_.table, error));
        startBoard({"--image", demoImagePath()});
        watchValues(target_, {{"SUM", 0x2002, 0, 2}});
        // The Run to and Set Watchpoint dialogs get their entry; a notice is read and closed.
        watcher_.setInterval(20);
        QObject::connect(&watcher_, &QTimer::timeout, [this] {
            auto* dialog = dynamic_cast<QtDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            if (dialog->windowTitle() == "Run to" || dialog->windowTitle() == "Set Watchpoint") {
                static_cast<QLineEdit*>(dialog->item(ControlAddressEdit))->setText(entry_);
            } else {
                notices_.push_back(static_cast<QLabel*>(dialog->item(ControlNoticeText))->text().toStdString());
            }
            static_cast<QPushButton*>(dialog->item(ControlOk))->click();
        });
        watcher_.start();
    }

    void TearDown() override
    {
        watcher_.stop();
        DemoBoardWindow::TearDown();
    }

    // Main-loop passes until the step has ended and the watched sum is read,
    // for at most 20 seconds; every title the window had meanwhile.
    bool stepEnded(std::vector<std::string>& titles)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            const std::string title = offscreenPlatform().mainWindow()->windowTitle().toStdString();
            if (titles.empty() || titles.back() != title) titles.push_back(title);
            if (!steppingActive(target_) && ts_.replyState == ReplyState::Idle && target_.watches.read) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            runMainLoopPass(target_, board_->devicePath().c_str());
        }
    }

    unsigned watchedSum() const { return target_.watches.bytes[0][0] << 8 | target_.watches.bytes[0][1]; }

    QTimer watcher_;
    QString entry_ = "next";
    std::vector<std::string> notices_;
};

TEST_F(SteppingDemo, RunToNextThenStepOverLinesAndTheCall)
{
    sendFrame(target_, WakeUpByte);
    std::vector<std::string> titles;
    menu("Reset");
    ASSERT_TRUE(stepEnded(titles));
    target_.watches.read = false;
    menu("Run to...");
    ASSERT_TRUE(stepEnded(titles));
    EXPECT_EQ(pc(), 0x40A4u);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Harnox - running to next"), titles.end());
    // next, next+2 (STAA), next+5 (JSR add_to_sum), over it to next+8 (DBNE).
    for (const unsigned line : {0x40A6u, 0x40A9u, 0x40ACu}) {
        target_.watches.read = false;
        menu("Step Over Line");
        ASSERT_TRUE(stepEnded(titles)) << std::hex << line;
        EXPECT_EQ(pc(), line);
        EXPECT_EQ(sp(), 0x3F80u);
    }
    // Round the loop to the JSR again, and over it with Step Over.
    for (int i = 0; i < 3; ++i) {
        target_.watches.read = false;
        menu("Step Over Line");
        ASSERT_TRUE(stepEnded(titles));
    }
    EXPECT_EQ(pc(), 0x40A9u);
    const unsigned y = ts_.registers.bytes[IyOffset] << 8 | ts_.registers.bytes[IyOffset + 1];
    target_.watches.read = false;
    menu("Step Over");
    ASSERT_TRUE(stepEnded(titles));
    EXPECT_EQ(pc(), 0x40ACu);
    EXPECT_EQ(ts_.registers.bytes[IyOffset] << 8 | ts_.registers.bytes[IyOffset + 1], y + 4) << "1 + 4 summed";
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Harnox - stepping over"), titles.end());
    EXPECT_EQ(titles.back(), "Harnox");
    EXPECT_EQ(watchedSum(), 0u) << "the sum is stored at the pass's end";
}
// "Run to..." that does not get there says where the board is instead, in
// a notice and the title: the watchdog, started and never fed, resets the
// board on the way, or the run stops at the BGND of the monitor's code.
TEST_F(SteppingDemo, RunToThatDoesNotGetThereIsTold)
{
    // COPCTL 01: the watchdog's shortest period, some 8000 bus cycles. PC F800.
    const std::vector<uint8_t> startWatchdog = {0xA2, 0x00, 0x3C, 0x01};
    const std::vector<uint8_t> pcToMonitor = {0xAB, 0xF8, 0x00};
    const struct {
        const std::vector<uint8_t>* frame;
        unsigned pc;
        std::string said;
    } cases[] = {
        {&startWatchdog, 0x4093, "the board reset itself (watchdog) at 4093 before reaching F000"},
        {&pcToMonitor, 0xF804, "stopped at F804 before reaching F000"},
    };
    sendFrame(target_, WakeUpByte);
    std::vector<std::string> titles;
    menu("Reset");
    ASSERT_TRUE(stepEnded(titles));
    entry_ = "F000";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        notices_.clear();
        // The frame's answer is in before the sequence begins.
        sendFrame(target_, c.frame->data(), static_cast<int>(c.frame->size()));
        for (int taken = 0; taken < 3 && serialWaitReadable(target_.serialLink, 5000);) {
            while (takeReplyByte(target_) >= 0) ++taken;
        }
        target_.watches.read = false;
        menu("Run to...");
        ASSERT_TRUE(stepEnded(titles));
        EXPECT_EQ(pc(), c.pc);
        std::string notice = c.said + ".";
        notice[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(notice[0])));
        EXPECT_EQ(notices_, std::vector<std::string>{notice});
        EXPECT_EQ(titles.back(), "Harnox - " + c.said);
    }
}

// The pass's end stores its sum, 1 + 4 + ... + 64: the watchpoint on SUM
// stops the run after the STY, a notice says what was written, and the
// reason stands above the registers.
TEST_F(SteppingDemo, AWatchpointOnTheSumStopsTheRunAfterThePassStoresIt)
{
    sendFrame(target_, WakeUpByte);
    std::vector<std::string> titles;
    menu("Reset");
    ASSERT_TRUE(stepEnded(titles));
    entry_ = "SUM";
    menu("Set Watchpoint...");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!target_.watchpoint.armed && std::chrono::steady_clock::now() < deadline) {
        runMainLoopPass(target_, board_->devicePath().c_str());
    }
    ASSERT_TRUE(target_.watchpoint.armed);
    target_.watches.read = false;
    menu("Run");
    ASSERT_TRUE(stepEnded(titles));
    ASSERT_TRUE(target_.watchpoint.reasonRead);
    EXPECT_EQ(pc(), 0x40B2u) << "the instruction after the STY";
    EXPECT_EQ(watchedSum(), 204u);
    const std::string said = "SUM written (2002 = 00 CC) by the instruction before 40B2";
    EXPECT_EQ(notices_, std::vector<std::string>{said + "."});
    EXPECT_EQ(stopReasonLine(target_, symbols_.table.get()), said);
}
} // namespace
