// The window on the simulated board: the demo programmed through the menu,
// the board reset, then stepped with F11 and run to a breakpoint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

#include "app/main_loop.h"
#include "app/main_window_proc.h"
#include "link/frames.h"
#include "link/serial_link.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_fixed_font.h"
#include "platform/qt/qt_platform.h"
#include "resources/resource_ids.h"
#include "tests/sim/sim_process.h"
#include "tests/window/demo_board_window.h"

namespace {

QtPlatform& qtPlatform() { return offscreenPlatform(); }

class DemoSession : public DemoBoardWindow {
protected:
    void SetUp() override
    {
        OffscreenWindow::SetUp();

        folder_ = std::filesystem::temp_directory_path() / ("harnox-demo-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(demoImagePath(), folder_ / "ETHERNET.s19",
                                   std::filesystem::copy_options::overwrite_existing);
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);

        startBoard({});

        // The user at the dialogs: notices are read and closed, the
        // BreakPoint dialog gets the end of the demo's pass.
        watcher_.setInterval(20);
        QObject::connect(&watcher_, &QTimer::timeout, [this] { answerDialog(); });
        watcher_.start();
    }

    void TearDown() override
    {
        watcher_.stop();
        DemoBoardWindow::TearDown();
        std::filesystem::current_path(previousFolder_);
        std::filesystem::remove_all(folder_);
    }

    void answerDialog()
    {
        auto* dialog = dynamic_cast<QtDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        if (dialog->windowTitle() == "BreakPoint") {
            static_cast<QLineEdit*>(dialog->item(ControlAddressEdit))->setText(breakpointEntry_);
            static_cast<QPushButton*>(dialog->item(ControlOk))->click();
            return;
        }
        notices_.push_back(dialog->windowTitle().toStdString());
        dialog->close();
    }

    void pressF11()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
        QApplication::sendEvent(qtPlatform().mainWindow(), &press);
        runMainLoopPass(target_, board_->devicePath().c_str());
    }

    // Main-loop passes until `done` holds, for at most 20 seconds.
    bool runUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            runMainLoopPass(target_, board_->devicePath().c_str());
        }
        return true;
    }

    std::string title() const { return qtPlatform().mainWindow()->windowTitle().toStdString(); }

    // Nothing more is due from the board: every reply is in.
    bool answered() const
    {
        return target_.timedSteps.count == 0 && ts_.replyState == ReplyState::Idle && target_.replyCount == 0;
    }

    // A stop sequence has run to its repaint.
    bool stoppedAt(unsigned address)
    {
        return ts_.replyState == ReplyState::Idle && ts_.registersValid && pc() == address &&
               target_.pcDecoder.instructionText[0] != '\0' && ts_.codeByteIndex == 0;
    }

    // The share of pure green behind the register line at row `y`.
    double greenBehindLine(int y)
    {
        const QImage shot = qtPlatform().clientWidget()->grab().toImage();
        const QImage line = shot.copy(200, y, 7 * 12, 14);
        int green = 0;
        for (int j = 0; j < line.height(); ++j) {
            for (int i = 0; i < line.width(); ++i) green += (line.pixel(i, j) & 0xFFFFFF) == 0x00FF00;
        }
        return static_cast<double>(green) / (line.width() * line.height());
    }

    // The monitor woken, "Program" run to its notice, and the board reset.
    void programAndReset()
    {
        sendFrame(target_, WakeUpByte);
        ASSERT_TRUE(runUntil([this] { return ts_.registersValid && ts_.replyState == ReplyState::Idle; }));

        menu("Program");
        ASSERT_TRUE(runUntil([this] { return !notices_.empty(); }));
        EXPECT_EQ(notices_.back(), "Download Successfully Terminated");

        // Reset: the board starts at its reset vector, the demo's entry.
        target_.pcDecoder.instructionText[0] = '\0';
        menu("Reset");
        ASSERT_TRUE(runUntil([this] { return stoppedAt(0x4093); }));
    }

    // The text at (x, y) of the client area is `text` as the window paints it, on white.
    bool shows(int x, int y, const std::string& text)
    {
        const QFont font = fixedFont();
        const QFontMetrics metrics(font);
        const QString line = QString::fromLatin1(text.c_str());
        QImage expected(metrics.horizontalAdvance(line), metrics.height(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(0, metrics.ascent(), line);
        painter.end();
        const QImage shot = qtPlatform().clientWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shot.copy(x, y, expected.width(), expected.height()) == expected;
    }

    QString breakpointEntry_ = "40B2";
    std::filesystem::path folder_;
    std::filesystem::path previousFolder_;
    QTimer watcher_;
    std::vector<std::string> notices_;
};

TEST_F(DemoSession, ProgramResetStepAndRunToABreakpoint)
{
    ASSERT_NO_FATAL_FAILURE(programAndReset());
    EXPECT_EQ(ts_.registers.bytes[CcrOffset], 0xD0);
    EXPECT_STREQ(target_.pcDecoder.instructionText, "LDS #3F 80 [ CF 3F 80 ]");

    pressF11();
    ASSERT_TRUE(runUntil([this] { return stoppedAt(0x4096); }));
    EXPECT_EQ(sp(), 0x3F80u);
    EXPECT_STREQ(target_.pcDecoder.instructionText, "LDY #0000 [ CD 00 00 ]");
    EXPECT_GT(greenBehindLine(50), 0.5); // SP changed
    EXPECT_GT(greenBehindLine(70), 0.5); // PC changed

    pressF11();
    ASSERT_TRUE(runUntil([this] { return stoppedAt(0x4099); }));
    EXPECT_STREQ(target_.pcDecoder.instructionText, "STY 20 04 [ 7D 20 04 ]");
    EXPECT_EQ(greenBehindLine(50), 0.0); // SP did not change this time

    menu("Set Breakpoint");
    ASSERT_TRUE(runUntil([this] { return ts_.replyState == ReplyState::Idle; }));
    menu("Run");
    ASSERT_TRUE(runUntil([this] { return stoppedAt(0x40B2); }));
    // One pass over the squares 1, 4, ..., 64 leaves their sum in Y.
    EXPECT_EQ(ts_.registers.bytes[IyOffset] << 8 | ts_.registers.bytes[IyOffset + 1], 204);

    menu("Read Registers");
    const size_t before = notices_.size();
    ASSERT_TRUE(runUntil([this] { return ts_.replyState == ReplyState::Idle; }));
    EXPECT_EQ(pc(), 0x40B2u);
    EXPECT_EQ(notices_.size(), before);
}

// With the demo's symbols: programmed from its ELF file, then stepped and run
// to a breakpoint by name, the place and source line under the instruction
// and the labels in the listing.
TEST_F(DemoSession, TheDemoByItsSymbols)
{
    ElfError error;
    const std::string elf = std::string(HARNOX_SIM_BUILD_DIR) + "/demo/demo.elf";
    symbols_.table = std::make_unique<SymbolTable>();
    ASSERT_TRUE(loadSymbolTable(elf.c_str(), *symbols_.table, error));
    std::filesystem::copy_file(elf, folder_ / "ETHERNET.s19", std::filesystem::copy_options::overwrite_existing);

    ASSERT_NO_FATAL_FAILURE(programAndReset());
    EXPECT_TRUE(shows(200, 190, "LDS #3F 80 [ CF 3F 80 ]"));
    EXPECT_TRUE(shows(200, 210, "start  demo.s:25  lds     #STACK_TOP"));

    pressF11();
    ASSERT_TRUE(runUntil([this] { return stoppedAt(0x4096); }));
    EXPECT_TRUE(shows(200, 210, "start+3  demo.s:26  ldy     #0"));

    breakpointEntry_ = "next";
    menu("Set Breakpoint");
    ASSERT_TRUE(runUntil([this] { return ts_.replyState == ReplyState::Idle; }));
    menu("Run");
    ASSERT_TRUE(runUntil([this] { return stoppedAt(0x40A4); }));
    // The source line's comment is cut before the listing's column.
    EXPECT_TRUE(shows(200, 210, "next  demo.s:33  ldaa    1,x+            "));
    EXPECT_FALSE(shows(200, 210, "next  demo.s:33  ldaa    1,x+                    ;"));

    menu("List Code");
    ASSERT_TRUE(runUntil([this] { return ts_.listingCount == DataBlockSize && ts_.replyState == ReplyState::Idle; }));
    EXPECT_TRUE(shows(500, 20, "next:"));
    EXPECT_TRUE(shows(500, 36, "LDAA 1,X+      40A4"));
    EXPECT_TRUE(shows(500, 52, "STAA 20 00 <LATEST>      40A6"));
    EXPECT_TRUE(shows(500, 68, "JSR 40 BB <add_to_sum>      40A9"));
    EXPECT_EQ(notices_.size(), 1u);
}
// While the demo runs the title says so. Halted, then SET PC and Read
// Registers: PC moved to the entry without a stop, and the instruction line
// says the instruction there is not read yet, until the next step.
TEST_F(DemoSession, TheTitleWhileRunningAndAnInstructionNotRead)
{
    ASSERT_NO_FATAL_FAILURE(programAndReset());
    menu("Run");
    ASSERT_TRUE(runUntil([this] { return title() == "Harnox - running"; }));
    menu("Halt");
    ASSERT_TRUE(runUntil([this] { return answered() && title() == "Harnox" && pc() != 0x4093; }));

    menu("SET PC");
    ASSERT_TRUE(runUntil([this] { return answered(); }));
    menu("Read Registers");
    ASSERT_TRUE(runUntil([this] { return answered() && pc() == 0x4093; }));
    EXPECT_TRUE(shows(200, 190, "- at 4093: not read; step or List Code"));

    pressF11();
    ASSERT_TRUE(runUntil([this] { return stoppedAt(0x4096); }));
    EXPECT_TRUE(shows(200, 190, "LDY #0000 [ CD 00 00 ]"));
}
} // namespace
