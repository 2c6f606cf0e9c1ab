// The window's loop sleeps in one wait over the serial port and the window
// system, for as long as nothing is due; a line that goes away is closed,
// noticed once and opened again at the next command to the board.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/main_window_proc.h"
#include "app/outcome_notices.h"
#include "link/serial_link.h"
#include "link/target_state.h"
#include "resources/resource_ids.h"
#include "tests/support/link_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class WindowWaits : public LinkFixture {
protected:
    bool pass() { return runMainLoopPass(target_, peer_.devicePath().c_str()); }
    WaitHandle line() const { return serialWaitHandle(target_.serialLink); }
};

TEST_F(WindowWaits, AQuietPassSleepsOnThePortWithoutALimit)
{
    ASSERT_TRUE(pass());
    ASSERT_EQ(platform_.waits.size(), 1u);
    EXPECT_EQ(platform_.waits[0].handles, std::vector<WaitHandle>{line()});
    EXPECT_EQ(platform_.waits[0].milliseconds, -1);
}

// Reset's wake-up is due 500 ms later: the wait ends then at the latest.
// Meanwhile a message that waits would end the window's wait at once, so
// the loop does not ask for it.
TEST_F(WindowWaits, APendingStepLimitsTheWaitAndAHeldMessageIsNoWakeUp)
{
    platform_.queue({MessageKind::Command, CommandReset});
    ASSERT_TRUE(pass());
    EXPECT_EQ(sent(), "B4");
    ASSERT_EQ(platform_.waits.size(), 1u);
    EXPECT_EQ(platform_.waits[0].milliseconds, 500);

    platform_.clock = 200;
    platform_.queue({MessageKind::Command, CommandReadRegisters});
    ASSERT_TRUE(pass());
    EXPECT_EQ(platform_.waits.size(), 1u);

    platform_.clock = 500;
    ASSERT_TRUE(pass());
    EXPECT_EQ(sent(), "0D");
    ASSERT_TRUE(pass());
    EXPECT_EQ(sent(), "A9");
    // Only the answer due limits the wait now, and once it came, nothing does.
    EXPECT_EQ(platform_.waits.back().milliseconds, AnswerLimitMilliseconds);
    reply("3F 80 40 93 00 11 00 22 12 34 D0 E0 00 3E");
    ASSERT_TRUE(pass());
    EXPECT_EQ(platform_.waits.back().milliseconds, -1);
}

// The title says what the board does: a program runs from Run's answer
// until a stop; a reply overdue for as long as the command line's time-out
// is no answer from the board, until its next byte.
TEST_F(WindowWaits, TheTitleSaysWhatTheBoardIsDoing)
{
    platform_.queue({MessageKind::Command, CommandRun});
    ASSERT_TRUE(pass());
    EXPECT_EQ(sent(), "B1");
    EXPECT_EQ(platform_.title, "Harnox");
    reply("E0 01 3E");
    ASSERT_TRUE(pass());
    EXPECT_EQ(platform_.title, "Harnox - running");
    reply("E0 08 3E");
    answerStopSequence(0x40B2, 0x3F80, {0xA7});
    ASSERT_TRUE(pass());
    EXPECT_EQ(platform_.title, "Harnox");

    platform_.queue({MessageKind::Command, CommandReadRegisters});
    ASSERT_TRUE(pass());
    EXPECT_EQ(sent(), "A9");
    reply("3F 80 40 B2 00 00");
    platform_.clock += AnswerLimitMilliseconds - 1;
    ASSERT_TRUE(pass());
    EXPECT_EQ(platform_.title, "Harnox");
    platform_.clock += 1;
    ASSERT_TRUE(pass());
    EXPECT_EQ(platform_.title, "Harnox - no answer from the board");
    reply("00 00 00 00 D0 E0 00 3E");
    ASSERT_TRUE(pass());
    EXPECT_EQ(platform_.title, "Harnox");
}

// An erase whose frame is not answered ends at its own limit with its
// notice, which the title then explains.
TEST_F(WindowWaits, AnEraseThatIsNotAnsweredEndsWithTheBoardNamedSilent)
{
    platform_.queue({MessageKind::Command, CommandDeleteProgram});
    ASSERT_TRUE(pass());
    EXPECT_EQ(sent(), "A2 00 30 3C");
    EXPECT_EQ(platform_.title, "Harnox - erasing 0 %");
    platform_.clock += 3000;
    ASSERT_TRUE(pass());
    ASSERT_EQ(platform_.dialogs.size(), 1u);
    EXPECT_EQ(platform_.dialogs[0].id, DialogEraseError);
    EXPECT_EQ(platform_.dialogs[0].title, "Harnox - no answer from the board");
}

// The loop reaches the line through a symbolic link that the test points
// at one board's terminal and then at another's, as a cable pulled out and
// plugged back in gives the same device name to a new line.
class LostLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_symlink(first_->devicePath(), device_);
        target_.serialLink = openSerialLinkAt(device_.c_str());
        ASSERT_NE(target_.serialLink, InvalidSerialLink) << serialOpenError();
        target_.outcomeReceiver = [this](const Outcome& outcome) { showOutcome(target_, outcome); };
        platform_.createMainWindow("Harnox", "HARNOX",
                                   [this](const Message& message) { return mainWindowProc(target_, message); });
    }
    void TearDown() override { closeSerialLink(target_.serialLink); }

    bool pass() { return runMainLoopPass(target_, device_.c_str()); }
    void give(int commandId)
    {
        platform_.queue({MessageKind::Command, static_cast<uint32_t>(commandId)});
        ASSERT_TRUE(pass());
    }
    std::string notice(size_t index) { return platform_.dialogs.at(index).shown[ControlNoticeText]; }

    ScriptedPlatform platform_;
    FlashTarget target_;
    TempDir folder_{"harnox-lost-line"};
    const std::string device_ = (folder_.path() / "board").string();
    std::unique_ptr<LinePeer> first_ = std::make_unique<LinePeer>();
};

TEST_F(LostLine, ClosedWithOneNoticeAndOpenedAgainAtTheNextCommandToTheBoard)
{
    first_->hangUp();
    ASSERT_TRUE(pass());
    ASSERT_EQ(platform_.dialogs.size(), 1u);
    EXPECT_EQ(platform_.dialogs[0].id, DialogSerialLine);
    EXPECT_EQ(notice(0).rfind("The serial line went away (" + device_ + ": ", 0), 0u) << notice(0);
    EXPECT_EQ(platform_.title, "Harnox - no line");
    // Nothing is left to wait on but the window.
    EXPECT_EQ(target_.serialLink, InvalidSerialLink);
    EXPECT_EQ(platform_.waits.back().handles, std::vector<WaitHandle>{NoWaitHandle});
    EXPECT_EQ(platform_.waits.back().milliseconds, -1);

    // Painting, and commands that do not talk to the board, leave it closed.
    ASSERT_TRUE(pass());
    give(CommandGetMemoryMap);
    EXPECT_EQ(platform_.dialogs.size(), 1u);
    EXPECT_EQ(target_.serialLink, InvalidSerialLink);

    // The device is not there yet: the notice says so, and the command goes nowhere.
    std::filesystem::remove(device_);
    give(CommandReadRegisters);
    ASSERT_EQ(platform_.dialogs.size(), 2u);
    EXPECT_EQ(platform_.dialogs[1].id, DialogSerialLine);
    EXPECT_EQ(notice(1).rfind("The serial line is still gone (" + device_ + ": ", 0), 0u) << notice(1);
    EXPECT_NE(notice(1).find("The command was not sent."), std::string::npos);
    EXPECT_EQ(target_.targetState.replyState, ReplyState::Idle);
    EXPECT_EQ(platform_.title, "Harnox - no line");

    // Plugged in again: the wake-up, then the command.
    LinePeer second;
    std::filesystem::create_symlink(second.devicePath(), device_);
    give(CommandReadRegisters);
    EXPECT_EQ(hexString(second.receiveAll()), "0D A9");
    EXPECT_EQ(target_.targetState.replyState, ReplyState::AwaitRegisters);
    EXPECT_EQ(platform_.title, "Harnox");
    EXPECT_EQ(platform_.dialogs.size(), 2u);
    EXPECT_EQ(platform_.waits.back().handles, std::vector<WaitHandle>{serialWaitHandle(target_.serialLink)});
}
} // namespace
