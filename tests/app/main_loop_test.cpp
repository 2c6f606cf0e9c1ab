#include <gtest/gtest.h>

#include <unistd.h>

#include "app/entry.h"
#include "app/main_loop.h"
#include "link/serial_link.h"
#include "link/target_state.h"
#include "resources/resource_ids.h"
#include "tests/support/link_fixture.h"

namespace {

class MainLoop : public LinkFixture {};

TEST_F(MainLoop, KeepsWhatTheParserAsksToKeep)
{
    // Part ID keeps its first byte (result 1), a register block every byte
    // (result = count), a dump none (result 0).
    ts_.replyState = ReplyState::AwaitPartId;
    reply("12");
    EXPECT_EQ(target_.replyCount, 1);
    EXPECT_EQ(target_.replyBuffer[0], 0x12);
    ts_.replyState = ReplyState::AwaitRegisters;
    reply("01 02 03");
    EXPECT_EQ(target_.replyCount, 4);
    ts_.replyState = ReplyState::AwaitMemoryDump;
    reply("77");
    EXPECT_EQ(target_.replyCount, 0);
    EXPECT_EQ(ts_.dumpBytes[0], 0x12); // buffer[0] is what a data state reads
}

TEST_F(MainLoop, APassTakesOneMessageThenDrainsTheWholeBurst)
{
    platform_.queue({MessageKind::Command, CommandReadRegisters});
    platform_.queue({MessageKind::Command, CommandRun});
    peer_.send(hexBytes("E0 02 3E"));
    ASSERT_TRUE(serialWaitReadable(target_.serialLink, 1000));

    ASSERT_TRUE(runMainLoopPass(target_, peer_.devicePath().c_str()));
    EXPECT_EQ(platform_.messages.size(), 1u);
    // The burst went to the register block that the first message armed.
    EXPECT_EQ(target_.replyCount, 3);
    EXPECT_EQ(sent(), "A9");

    ASSERT_TRUE(runMainLoopPass(target_, peer_.devicePath().c_str()));
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(sent(), "B1");
}

TEST_F(MainLoop, ClosingTheWindowEndsTheLoopAfterThatPass)
{
    platform_.queue({MessageKind::Close, 0});
    peer_.send(hexBytes("E0 04 3E"));
    ASSERT_TRUE(serialWaitReadable(target_.serialLink, 1000));
    ASSERT_TRUE(runMainLoopPass(target_, peer_.devicePath().c_str()));
    EXPECT_TRUE(platform_.windowDestroyed);
    EXPECT_EQ(ts_.quitRequested, 1);
    EXPECT_EQ(sent(), "A9"); // the bytes of that pass were still parsed
    EXPECT_FALSE(runMainLoopPass(target_, peer_.devicePath().c_str()));
}

// The window paints and moves while Reset waits for the monitor, but takes
// no command until the wake-up byte is out.
TEST_F(MainLoop, CommandsWaitForTheWakeUpAfterReset)
{
    platform_.queue({MessageKind::Command, CommandReset});
    platform_.queue({MessageKind::Command, CommandReadRegisters});
    ASSERT_TRUE(runMainLoopPass(target_, peer_.devicePath().c_str()));
    EXPECT_EQ(sent(), "B4");
    platform_.clock = 499;
    ASSERT_TRUE(runMainLoopPass(target_, peer_.devicePath().c_str()));
    EXPECT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(sent(), "");
    platform_.clock = 500;
    ASSERT_TRUE(runMainLoopPass(target_, peer_.devicePath().c_str()));
    EXPECT_EQ(sent(), "0D");
    ASSERT_TRUE(runMainLoopPass(target_, peer_.devicePath().c_str()));
    EXPECT_EQ(sent(), "A9");
}

// The notice names the device tried, and the window ends as the command
// line does for a port that cannot be used.
TEST(Entry, MissingPortShowsTheNoticeOverTheWindowAndEndsWithTwo)
{
    ScriptedPlatform platform;
    EXPECT_EQ(harnoxEntry("/dev/harnox-no-such-port"), 2);
    EXPECT_TRUE(platform.windowShown);
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].id, DialogPortError);
    EXPECT_EQ(platform.dialogs[0].shown[ControlNoticeText],
              "/dev/harnox-no-such-port couldn't be opened. The program will be terminated. Please check that "
              "/dev/harnox-no-such-port exists and is not in use by another program.");
    EXPECT_EQ(platform.title, "Harnox");
    EXPECT_EQ(platform.className, "HARNOX");
}

TEST(Entry, SendsTheWakeUpOnceAndEndsFromBeenden)
{
    ScriptedPlatform platform;
    LinePeer peer;
    platform.queue({MessageKind::Command, CommandExit});
    EXPECT_EQ(harnoxEntry(peer.devicePath().c_str()), 0);
    EXPECT_TRUE(platform.dialogs.empty());
    EXPECT_EQ(hexString(peer.receiveAll()), "0D");
    EXPECT_TRUE(platform.windowDestroyed);
}
} // namespace
