// The window's steps by the program's structure against a scripted
// monitor: the frames of "Step Over" and "Run to..." in order, the title
// while they run, Halt ending a run, and the watch strip's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/entry.h"
#include "app/job_title.h"
#include "link/watch_list.h"
#include "resources/client_area.h"
#include "resources/resource_ids.h"
#include "tests/support/link_fixture.h"

namespace {
const char* Done = "E0 00 3E";

class SteppingWindow : public LinkFixture {
protected:
    std::string title()
    {
        showJobInTitle(target_);
        return platform_.title;
    }

    // The background of the register line the window painted last that starts with `start`.
    Rgb lastPainted(const std::string& start)
    {
        for (const PaintedText& text : platform_.paintings.back()) {
            if (text.text.rfind(start, 0) == 0) return text.background;
        }
        ADD_FAILURE() << "no line " << start;
        return White;
    }
};

// JSR 401E at 4006: step into it, arm 4009, run, stop there, put the user's
// breakpoint back.
TEST_F(SteppingWindow, StepOverStepsIntoTheCallAndRunsToItsReturn)
{
    command(CommandStepOver);
    answerStopSequence(0x4006, 0x3F80, {0x16, 0x40, 0x1E});
    expectFrames(comparatorsCheck);
    EXPECT_EQ(sent(), "B2");
    EXPECT_EQ(title(), "Harnox - stepping over");
    reply("E0 04 3E");
    answerStopSequence(0x401E, 0x3F7E, {0xCE, 0x12, 0x34});
    expectFrames(breakpointSaveAndArm("40 09"));
    EXPECT_EQ(sent(), "B1");
    reply("E0 01 3E");
    key(VirtualKeyF11);
    command(CommandReadRegisters);
    EXPECT_EQ(sent(), "") << "nothing but Halt while the call runs";
    reply("E0 08 3E");
    answerStopSequence(0x4009, 0x3F80, {0x7C, 0x20, 0x10});
    expectFrames(breakpointRestore);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(title(), "Harnox");
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    // The changes shown are over the whole step: SP came back.
    EXPECT_EQ(ts_.previousRegisters.bytes[PcOffset + 1], 0x06);
    EXPECT_EQ(lastPainted("SP "), White);
    EXPECT_EQ(lastPainted("PC "), Green);
}

// The watchdog resets the board while the call runs: the user's breakpoint
// is put back, a notice says what came instead of the step's end, and the
// title says it until the board stops again.
TEST_F(SteppingWindow, AResetDuringStepOverGetsANoticeAndTheTitle)
{
    command(CommandStepOver);
    answerStopSequence(0x4006, 0x3F80, {0x16, 0x40, 0x1E});
    expectFrames(comparatorsCheck);
    expectFrames({{"B2", "E0 04 3E"}});
    answerStopSequence(0x401E, 0x3F7E, {0xCE, 0x12, 0x34});
    expectFrames(breakpointSaveAndArm("40 09"));
    expectFrames({{"B1", "E0 01 3E"}});
    reply("E0 0C 3E");
    answerStopSequence(0x4093, 0x0000, {0xCF, 0x3F, 0x80});
    ASSERT_TRUE(platform_.dialogs.empty());
    expectFrames(breakpointRestoreAfterReset);
    EXPECT_EQ(sent(), "");
    const std::string said = "the board reset itself (watchdog) at 4093 before reaching 4009";
    ASSERT_EQ(platform_.dialogs.size(), 1u);
    EXPECT_EQ(platform_.dialogs[0].id, DialogSteppingStopped);
    EXPECT_EQ(platform_.dialogs[0].shown[ControlNoticeText], "The" + said.substr(3) + ".");
    EXPECT_EQ(platform_.dialogs[0].title, "Harnox - " + said);
    EXPECT_EQ(title(), "Harnox - " + said);
    // The next stop ends it.
    key(VirtualKeyF11);
    expectFrames({{"B2", "E0 04 3E"}});
    answerStopSequence(0x4096, 0x3F80, {0xA7});
    EXPECT_EQ(title(), "Harnox");
}

// Run to 4016 stops at a BGND on its way: a notice and the title say where.
TEST_F(SteppingWindow, RunToThatStopsElsewhereSaysWhere)
{
    platform_.answerNextDialog({{{ControlAddressEdit, "4016"}}, DialogOk});
    command(CommandRunTo);
    answerStopSequence(0x4006, 0x3F80, {0x16, 0x40, 0x1E});
    expectFrames(breakpointSaveAndArm("40 16"));
    expectFrames({{"B1", "E0 01 3E"}});
    reply("E0 08 3E");
    answerStopSequence(0xF804, 0x4000, {0x20, 0xFD});
    expectFrames(breakpointRestore);
    ASSERT_EQ(platform_.dialogs.size(), 2u);
    EXPECT_EQ(platform_.dialogs[1].id, DialogSteppingStopped);
    EXPECT_EQ(platform_.dialogs[1].shown[ControlNoticeText], "Stopped at F804 before reaching 4016.");
    EXPECT_EQ(title(), "Harnox - stopped at F804 before reaching 4016");
}

// Another instruction is one single step.
TEST_F(SteppingWindow, StepOverOfAnotherInstructionIsOneStep)
{
    key(0x77); // F8
    answerStopSequence(0x4003, 0x3F80, {0xCC, 0x00, 0x00});
    EXPECT_EQ(sent(), "B2");
    reply("E0 04 3E");
    answerStopSequence(0x4006, 0x3F80, {0x16, 0x40, 0x1E});
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(title(), "Harnox");
}

// Run to 4016 from 4006, ended by Halt: the user's breakpoint goes back.
TEST_F(SteppingWindow, RunToArmsTheAddressAndHaltEndsIt)
{
    platform_.answerNextDialog({{{ControlAddressEdit, "4016"}}, DialogOk});
    command(CommandRunTo);
    EXPECT_EQ(platform_.dialogs.back().id, DialogRunTo);
    answerStopSequence(0x4006, 0x3F80, {0x16, 0x40, 0x1E});
    expectFrames(breakpointSaveAndArm("40 16"));
    EXPECT_EQ(sent(), "B1");
    EXPECT_EQ(title(), "Harnox - running to 4016");
    reply("E0 01 3E");
    command(CommandHalt);
    EXPECT_EQ(sent(), "B3");
    reply("E0 02 3E");
    answerStopSequence(0x4038, 0x3F7E, {0x20, 0xFE});
    expectFrames(breakpointRestore);
    EXPECT_EQ(title(), "Harnox");
    // The dialog shows the last destination; Cancel runs nothing.
    platform_.answerNextDialog({{}, DialogCancel});
    command(CommandRunTo);
    EXPECT_EQ(platform_.dialogs.back().shown[ControlAddressEdit], "4016");
    EXPECT_EQ(sent(), "");
}

// Halt before anything is armed (a board that does not answer the first
// read) drops the sequence and halts: the window takes commands again.
TEST_F(SteppingWindow, HaltBeforeAnythingIsArmedDropsTheSequence)
{
    command(CommandStepOver);
    EXPECT_EQ(sent(), "A9");
    command(CommandHalt);
    EXPECT_EQ(sent(), "B3");
    EXPECT_EQ(title(), "Harnox");
    key(VirtualKeyF11);
    EXPECT_EQ(sent(), "B2");
}

// Already at the destination: one step off it first.
TEST_F(SteppingWindow, RunToFromTheDestinationStepsOffItFirst)
{
    platform_.answerNextDialog({{{ControlAddressEdit, "4006"}}, DialogOk});
    command(CommandRunTo);
    answerStopSequence(0x4006, 0x3F80, {0x16, 0x40, 0x1E});
    expectFrames(comparatorsCheck);
    EXPECT_EQ(sent(), "B2");
    reply("E0 04 3E");
    answerStopSequence(0x401E, 0x3F7E, {0xCE, 0x12, 0x34});
    expectFrames(breakpointSaveAndArm("40 06"));
    EXPECT_EQ(sent(), "B1");
}

// After every stop each watched value is read, a banked one through the
// page window, and the strip below the dump shows it.
TEST_F(SteppingWindow, TheWatchStripShowsTheValuesReadAfterEachStop)
{
    watchValues(target_, {{"SUM", 0x2002, 0, 2}, {"3C:8000", 0x8000, 0x3C, 1}});
    key(VirtualKeyF11);
    EXPECT_EQ(sent(), "B2");
    reply("E0 04 3E");
    answerStopSequence(0x4003, 0x3F80, {0xCC, 0x00, 0x00});
    expectFrames({{"A7 20 02 01", std::string("00 1E ") + Done},
                  {"A2 00 30 3C", Done},
                  {"A7 80 00 00", std::string("CC ") + Done},
                  {"A2 00 30 00", Done}});
    EXPECT_EQ(sent(), "");
    std::vector<std::string> strip;
    for (const PaintedText& text : platform_.paintings.back()) {
        if (text.x == DumpLeft && text.y > DumpBottom) strip.push_back(text.text);
    }
    EXPECT_EQ(strip, (std::vector<std::string>{"SUM = 00 1E", "3C:8000 = CC"}));
}

TEST(SteppingWindowStart, TheWindowGrowsForTheWatchStripOnly)
{
    for (const auto& [watches, growth] :
         {std::pair{std::vector<WatchedValue>{}, 0},
          {std::vector<WatchedValue>{{"SUM", 0x2002, 0, 2}, {"TABLE", 0x4036, 0, 40}}, 64}}) {
        ScriptedPlatform platform;
        harnoxEntry("/dev/harnox-no-such-port", nullptr, nullptr, watches);
        EXPECT_EQ(platform.clientAreaGrowth, growth);
    }
}
} // namespace
