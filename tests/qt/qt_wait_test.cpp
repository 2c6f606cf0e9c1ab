// The Qt platform's wait: it sleeps in Qt's event loop until a handle is
// readable or hangs up, a message comes or the time passes, and spends no
// processor time meanwhile. What ends each wait comes from another thread,
// so that no event of the wait's own loop ends it.
#include <QMenuBar>
#include <QMetaObject>
#include <chrono>
#include <functional>
#include <thread>
#include <unistd.h>

#include "qt_fixture.h"
#include "tests/support/process_cpu_time.h"

namespace {
constexpr auto Later = std::chrono::milliseconds(300);
// Only a wait that hangs reaches it.
constexpr int HangLimitMilliseconds = 20000;

struct WaitCase {
    const char* what;
    int milliseconds;
    std::function<void(int& writeEnd, QtPlatform& qt)> after; // done `Later`, from another thread
};

// A fresh pipe for each case; its read end is the handle waited on.
class QtWait : public QtWindowTest {
protected:
    void SetUp() override
    {
        QtWindowTest::SetUp();
        openPipe();
    }
    void TearDown() override
    {
        closePipe();
        QtWindowTest::TearDown();
    }
    void openPipe() { ASSERT_EQ(::pipe(pipe_), 0); }
    void closePipe()
    {
        for (int& end : pipe_) {
            if (end >= 0) ::close(end);
            end = -1;
        }
    }

    int pipe_[2] = {-1, -1};
};

TEST_F(QtWait, SleepsUntilAByteAHangUpAMessageOrTheTime)
{
    const WaitCase cases[] = {
        {"a byte", HangLimitMilliseconds, [](int& writeEnd, QtPlatform&) { ASSERT_EQ(::write(writeEnd, "x", 1), 1); }},
        {"a hang-up", HangLimitMilliseconds,
         [](int& writeEnd, QtPlatform&) {
             ::close(writeEnd);
             writeEnd = -1;
         }},
        {"a menu command", HangLimitMilliseconds,
         [](int&, QtPlatform& qt) {
             QAction* info = qt.mainWindow()->menuBar()->actions().last()->menu()->actions().first();
             QMetaObject::invokeMethod(info, [info] { info->trigger(); }, Qt::QueuedConnection);
         }},
        {"the time", 2 * static_cast<int>(Later.count()), nullptr},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        closePipe();
        openPipe();
        std::thread other([&] {
            std::this_thread::sleep_for(Later);
            if (c.after) c.after(pipe_[1], *qt);
        });
        const WaitHandle handle = pipe_[0];
        const double cpu = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        qt->waitForEvent(&handle, 1, c.milliseconds);
        const auto waited = std::chrono::steady_clock::now() - start;
        other.join();
        EXPECT_LT(waited, std::chrono::milliseconds(HangLimitMilliseconds));
        EXPECT_LT(processCpuSeconds() - cpu, 0.1);
        if (c.after == nullptr) {
            EXPECT_GE(waited, std::chrono::milliseconds(c.milliseconds));
        }
        const std::vector<Message> expected =
            c.what == cases[2].what ? std::vector<Message>{{MessageKind::Command, 104}} : std::vector<Message>{};
        EXPECT_EQ(takeAll(), expected);
    }
}

TEST_F(QtWait, AWaitingMessageEndsItAtOnce)
{
    qt->mainWindow()->menuBar()->actions().last()->menu()->actions().first()->trigger();
    const WaitHandle handle = pipe_[0];
    const auto start = std::chrono::steady_clock::now();
    qt->waitForEvent(&handle, 1, HangLimitMilliseconds);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(HangLimitMilliseconds));
    EXPECT_EQ(takeAll().size(), 1u);
}
} // namespace
