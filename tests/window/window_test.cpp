// The real window on Qt's offscreen platform, driven by a scripted monitor
// on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/entry.h"
#include "app/main_window_proc.h"
#include "link/board_activity.h"
#include "link/reply_parser.h"
#include "link/serial_link.h"
#include "platform/qt/qt_fixed_font.h"
#include "platform/qt/qt_platform.h"
#include "tests/support/line_peer.h"
#include "tests/window/offscreen_window.h"

namespace {
QtPlatform& qtPlatform() { return offscreenPlatform(); }

class Window : public OffscreenWindow {
protected:
    void SetUp() override
    {
        OffscreenWindow::SetUp();
        target_.serialLink = openSerialLinkAt(peer.devicePath().c_str());
        ASSERT_NE(target_.serialLink, InvalidSerialLink);
    }
    void TearDown() override
    {
        closeSerialLink(target_.serialLink);
        target_.serialLink = InvalidSerialLink;
        OffscreenWindow::TearDown();
    }

    void reply(const char* hex)
    {
        peer.send(hexBytes(hex));
        while (serialWaitReadable(target_.serialLink, 30)) drainSerialLink(target_);
    }

    // The pixels behind a text painted at (x, y): its character cells.
    QImage cells(int x, int y, int characters)
    {
        const QFontMetrics metrics(fixedFont());
        const QImage shot = qtPlatform().clientWidget()->grab().toImage();
        return shot.copy(x, y, metrics.horizontalAdvance(QString(characters, 'M')), metrics.height());
    }

    // Share of the cells' pixels that are exactly `rgb`; the rest is glyph ink.
    static double share(const QImage& image, QRgb rgb)
    {
        int hits = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) hits += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
        }
        return static_cast<double>(hits) / (image.width() * image.height());
    }

    LinePeer peer;
};

TEST_F(Window, ChangedRegistersOnGreenAndTheInstructionOnWhite)
{
    mainWindowProc(target_, {MessageKind::KeyDown, VirtualKeyF11});
    reply("E0 04 3E");
    reply("3F 80 40 93 00 00 00 00 00 00 D0 E0 00 3E");
    reply("3E E0 00 3E");
    reply("A7 E0 00 3E");
    EXPECT_EQ(hexString(peer.receiveAll()), "B2 A9 A1 00 30 A1 40 93");
    EXPECT_STREQ(target_.pcDecoder.instructionText, "NOP  [ A7 ]");

    // SP and PC changed, IY did not.
    const QImage sp = cells(200, 50, 12);
    const QImage iy = cells(200, 90, 12);
    const QImage instruction = cells(200, 190, 11);
    EXPECT_GT(share(sp, qRgb(0, 255, 0)), 0.6);
    EXPECT_EQ(share(sp, qRgb(255, 255, 255)), 0.0);
    EXPECT_GT(share(iy, qRgb(255, 255, 255)), 0.6);
    EXPECT_EQ(share(iy, qRgb(0, 255, 0)), 0.0);
    EXPECT_GT(share(instruction, qRgb(255, 255, 255)), 0.6);
    EXPECT_EQ(share(instruction, qRgb(0, 255, 0)), 0.0);
}
} // namespace

// The program from its entry on: the wake-up byte once, the Info dialog, and
// the two ways out.
namespace {
QAction* menuAction(const char* text)
{
    for (QAction* popup : qtPlatform().mainWindow()->menuBar()->actions()) {
        for (QAction* item : popup->menu()->actions()) {
            if (item->text() == text) return item;
        }
    }
    return nullptr;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override { installPlatform(&offscreenPlatform()); }
    LinePeer peer;
};

TEST_F(Program, OpensInfoThenEndsFromBeenden)
{
    bool infoShown = false;
    QTimer::singleShot(100, [&] {
        QTimer::singleShot(100, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            infoShown = modal != nullptr && modal->windowTitle() == "Info";
            if (modal != nullptr) modal->close();
        });
        menuAction("&Info...")->trigger();
    });
    QTimer::singleShot(400, [] { menuAction("&Beenden")->trigger(); });
    EXPECT_EQ(harnoxEntry(peer.devicePath().c_str()), 0);
    EXPECT_TRUE(infoShown);
    EXPECT_EQ(hexString(peer.receiveAll()), "0D");
    EXPECT_EQ(qtPlatform().mainWindow(), nullptr);
}

// A board that never answers the wake-up: once its answer is as overdue as
// the command line's time-out, the title says so.
TEST_F(Program, TheTitleSaysWhenTheBoardDoesNotAnswerTheWakeUp)
{
    std::vector<std::string> titles;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&titles] {
        const QWidget* window = qtPlatform().mainWindow();
        if (window == nullptr) return;
        const std::string title = window->windowTitle().toStdString();
        if (titles.empty() || titles.back() != title) titles.push_back(title);
        if (title == "Harnox - no answer from the board") menuAction("&Beenden")->trigger();
    });
    watcher.start(20);
    // A bound against a hang only: the title changes at the time-out.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { menuAction("&Beenden")->trigger(); });
    bound.start(4 * AnswerLimitMilliseconds);
    EXPECT_EQ(harnoxEntry(peer.devicePath().c_str()), 0);
    EXPECT_EQ(titles, (std::vector<std::string>{"Harnox", "Harnox - no answer from the board"}));
}

TEST_F(Program, EndsFromTheCloseBox)
{
    QTimer::singleShot(100, [] { qtPlatform().mainWindow()->close(); });
    EXPECT_EQ(harnoxEntry(peer.devicePath().c_str()), 0);
    EXPECT_EQ(qtPlatform().mainWindow(), nullptr);
    EXPECT_EQ(hexString(peer.receiveAll()), "0D");
}
} // namespace
