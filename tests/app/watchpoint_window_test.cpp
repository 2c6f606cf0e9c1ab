// The window's watchpoint against a scripted monitor: the frames of "Set
// Watchpoint..." over the user's breakpoint, the reads after a stop while
// it is armed, the notice of the write it caught, the reason above the
// registers, and a pair it cannot take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/watch_list.h"
#include "resources/resource_ids.h"
#include "tests/support/link_fixture.h"

namespace {
const std::string Done = "E0 00 3E";
// DBGC1 E0, comparator C a tagged breakpoint at 4016 (DBGC2 0C).
const std::string BreakpointAt4016 = "E0 00 00 00 00 00 40 16 0C 00 00 00 00 00 00 00 ";
// And writes of the word at 2002 on A and B, forced (BKABEN, RWAEN, RWBEN).
const std::string AndWatchpointOn2002 = "E0 00 00 00 00 00 40 16 8C 0A 00 20 02 00 20 03 ";

class WatchpointWindow : public LinkFixture {
protected:
    // "Set Watchpoint..." on 2002 over the breakpoint at 4016.
    void armOn2002()
    {
        platform_.answerNextDialog({{{ControlAddressEdit, "2002"}}, DialogOk});
        command(CommandSetWatchpoint);
        expectFrames({{"A7 00 20 0F", BreakpointAt4016 + Done},
                      {"A4 00 28 8C 0A", Done},
                      {"A4 00 2B 20 02", Done},
                      {"A4 00 2E 20 03", Done}});
        EXPECT_EQ(sent(), "");
    }

    // Run, and the board's stop at `pc`.
    void runAndStopAt(int pc)
    {
        command(CommandRun);
        EXPECT_EQ(sent(), "B1");
        reply("E0 01 3E");
        reply("E0 08 3E");
        answerStopSequence(pc, 0x3F80, {0x20, 0xFE});
    }

    // What the last painting put at (20, 30), above the SP line.
    std::string statusLine()
    {
        for (const PaintedText& text : platform_.paintings.back()) {
            if (text.x == 20 && text.y == 30) return text.text;
        }
        return "";
    }
};

TEST_F(WatchpointWindow, AStopAfterTheWriteGetsANoticeAndTheReasonAboveTheRegisters)
{
    watchValues(target_, {{"SUM", 0x2002, 0, 2}});
    armOn2002();
    EXPECT_EQ(platform_.dialogs.back().id, DialogSetWatchpoint);
    runAndStopAt(0x40BE);
    // The reason first, the watched values after it.
    expectFrames({{"A7 00 20 0F", AndWatchpointOn2002 + Done},
                  {"A7 20 02 01", "00 1E " + Done},
                  {"A7 20 02 01", "00 1E " + Done}});
    EXPECT_EQ(sent(), "");
    ASSERT_EQ(platform_.dialogs.back().id, DialogWatchpoint);
    const std::string said = "2002 written (2002 = 00 1E) by the instruction before 40BE";
    EXPECT_EQ(platform_.dialogs.back().shown[ControlNoticeText], "2" + said.substr(1) + ".");
    EXPECT_EQ(statusLine(), said);
    EXPECT_TRUE(target_.watches.read);
}

// The user's breakpoint stops the program: its reason stands above the
// registers, with no notice; the dialog shows the last address asked for.
TEST_F(WatchpointWindow, ABreakpointsStopIsSaidAboveTheRegistersAlone)
{
    armOn2002();
    const size_t dialogs = platform_.dialogs.size();
    runAndStopAt(0x4016);
    expectFrames({{"A7 00 20 0F", AndWatchpointOn2002 + Done}, {"A7 20 02 01", "00 00 " + Done}});
    EXPECT_EQ(platform_.dialogs.size(), dialogs);
    EXPECT_EQ(statusLine(), "stopped at breakpoint 4016");
    // A step's stop is no comparator's: nothing is read, and no reason stands.
    key(VirtualKeyF11);
    EXPECT_EQ(sent(), "B2");
    reply("E0 04 3E");
    answerStopSequence(0x4018, 0x3F80, {0xA7});
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(statusLine(), "");
    // Cancel arms nothing.
    platform_.answerNextDialog({{}, DialogCancel});
    command(CommandSetWatchpoint);
    EXPECT_EQ(platform_.dialogs.back().shown[ControlAddressEdit], "2002");
    EXPECT_EQ(sent(), "");
}

// Comparators A and B hold two breakpoints that C cannot take: a notice,
// nothing written, and no reads after the stops.
TEST_F(WatchpointWindow, APairOfBreakpointsRefusesIt)
{
    platform_.answerNextDialog({{{ControlAddressEdit, "2002"}}, DialogOk});
    command(CommandSetWatchpoint);
    expectFrames({{"A7 00 20 0F", "E0 00 00 00 00 00 40 16 9C 00 00 40 20 00 40 30 " + Done}});
    EXPECT_EQ(sent(), "");
    ASSERT_EQ(platform_.dialogs.back().id, DialogWatchpoint);
    EXPECT_EQ(platform_.dialogs.back().shown[ControlNoticeText],
              "A watchpoint and more than one code breakpoint cannot be armed together: clear the breakpoints of "
              "comparators A and B first.");
    runAndStopAt(0x4020);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(statusLine(), "");
}
} // namespace
