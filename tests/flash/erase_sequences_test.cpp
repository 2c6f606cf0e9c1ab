// The erase sequences against a scripted monitor: one step per complete
// reply tail, error tails, stop reports and the hand-over to programming.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/frames.h"
#include "link/target_state.h"
#include "link/timed_steps.h"
#include "resources/resource_ids.h"
#include "tests/flash/flash_fixture.h"

namespace {
const char* Done = "E0 00 3E";

// The frames of "Delete Program", each sent on the tail of the one before.
const char* const ProgramErase[] = {"A2 00 30 3C", "B8", "A2 00 30 3E", "B8", "A2 00 30 3F", "B8"};
const char* const ParameterErase[] = {"A2 00 30 3D", "B8"};

class EraseSequences : public FlashFixture {
protected:
    // Answers each frame with `Done`, `steps` times; the frames seen.
    std::vector<std::string> answer(int steps)
    {
        std::vector<std::string> frames;
        for (int i = 0; i < steps; ++i) {
            frames.push_back(sent());
            reply(Done);
        }
        return frames;
    }
};

TEST_F(EraseSequences, DeleteProgramErasesTheThreeProgramPagesInTurn)
{
    command(CommandDeleteProgram);
    EXPECT_EQ(ts_.replyState, ReplyState::EraseIssue);
    // Each step is taken on its tail alone: the scripted clock never moves.
    EXPECT_EQ(answer(6), std::vector<std::string>(std::begin(ProgramErase), std::end(ProgramErase)));
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogProgramDeleted});
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    EXPECT_EQ(selectedPage(frames_), 0x3C);
    EXPECT_EQ(target_.replyCount, 0);
    EXPECT_EQ(sent(), "");
}

TEST_F(EraseSequences, DeleteParameterBlockErasesPage3DAlone)
{
    command(CommandDeleteParameterBlock);
    EXPECT_EQ(ts_.replyState, ReplyState::EraseParameterIssue);
    EXPECT_EQ(answer(2), std::vector<std::string>(std::begin(ParameterErase), std::end(ParameterErase)));
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogParameterBlockDeleted});
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    EXPECT_EQ(selectedPage(frames_), 0x3C);
}

TEST_F(EraseSequences, EachStepWaitsForACompleteTailWithStatusDone)
{
    command(CommandDeleteProgram);
    EXPECT_EQ(sent(), "A2 00 30 3C");
    reply("E0");
    reply("00");
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(target_.replyCount, 2);
    reply("3E");
    EXPECT_EQ(sent(), "B8");
    // Other statuses, bytes that start no tail and tails without prompt move nothing.
    reply("E0 01 3E 41 3E E0 00 00 E7 00 3E");
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(ts_.replyState, ReplyState::EraseAdvance);
    EXPECT_TRUE(platform_.dialogs.empty());
    reply(Done);
    EXPECT_EQ(sent(), "A2 00 30 3E");
}

TEST_F(EraseSequences, AnErrorTailEndsTheSequenceWithTheEraseErrorNotice)
{
    const struct {
        int commandId;
        std::vector<std::string> frames;
        const char* errorCode;
    } sequences[] = {
        {CommandDeleteProgram, {std::begin(ProgramErase), std::end(ProgramErase)}, "E3"},
        {CommandDeleteParameterBlock, {std::begin(ParameterErase), std::end(ParameterErase)}, "E9"},
    };
    for (const auto& sequence : sequences) {
        for (size_t goodTails = 0; goodTails < sequence.frames.size(); ++goodTails) {
            platform_.dialogs.clear();
            command(sequence.commandId);
            answer(static_cast<int>(goodTails));
            EXPECT_EQ(sent(), sequence.frames[goodTails]);
            // The notice comes at the error code; the rest of the tail is dropped in Idle.
            reply(sequence.errorCode);
            EXPECT_EQ(dialogIds(), std::vector<int>{DialogEraseError}) << sequence.frames[goodTails];
            EXPECT_EQ(ts_.replyState, ReplyState::Idle);
            reply("00 3E");
            EXPECT_EQ(sent(), "") << sequence.frames[goodTails];
            EXPECT_EQ(selectedPage(frames_), 0x3C);
        }
    }
}

// A reply tail that does not come within 3 s ends the erase as an error, at
// whichever frame it was due; "Delete Program and program new" then never programs.
TEST_F(EraseSequences, AnEraseReplyThatNeverComesEndsTheSequence)
{
    writeFile("ETHERNET.s19", "S1051000861252\r\n");
    for (size_t goodTails = 0; goodTails < std::size(ProgramErase); ++goodTails) {
        platform_.dialogs.clear();
        command(CommandDeleteAndProgram);
        answer(static_cast<int>(goodTails));
        EXPECT_EQ(sent(), ProgramErase[goodTails]);
        platform_.clock += 2999;
        runDueSteps(target_);
        EXPECT_TRUE(platform_.dialogs.empty()) << ProgramErase[goodTails];
        platform_.clock += 1;
        runDueSteps(target_);
        EXPECT_EQ(dialogIds(), std::vector<int>{DialogEraseError}) << ProgramErase[goodTails];
        EXPECT_EQ(ts_.replyState, ReplyState::Idle);
        EXPECT_EQ(target_.programAfterErase, 0);
        EXPECT_EQ(selectedPage(frames_), 0x3C);
        // A late tail moves nothing.
        reply(Done);
        EXPECT_EQ(sent(), "");
    }
    // An erase that ended in time leaves no limit behind.
    platform_.dialogs.clear();
    command(CommandDeleteProgram);
    answer(6);
    platform_.clock += 10000;
    runDueSteps(target_);
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogProgramDeleted});
}

TEST_F(EraseSequences, AStopReportAbandonsAnErase)
{
    command(CommandDeleteProgram);
    answer(3);
    EXPECT_EQ(sent(), "B8");
    reply("E0 02 3E");
    EXPECT_EQ(sent(), "A9");
    EXPECT_EQ(ts_.replyState, ReplyState::AwaitStopRegisters);
    EXPECT_TRUE(platform_.dialogs.empty());
}

TEST_F(EraseSequences, DeleteAllFlashSendsB6AndArmsNothing)
{
    for (ReplyState state : {ReplyState::Idle, ReplyState::EraseAdvance, ReplyState::AwaitMemoryDump}) {
        ts_.replyState = state;
        command(CommandDeleteAllFlash);
        EXPECT_EQ(sent(), "B6");
        EXPECT_EQ(ts_.replyState, state);
    }
    EXPECT_TRUE(platform_.dialogs.empty());
}

TEST_F(EraseSequences, DeleteAndProgramNewProgramsFromAnEmptyBuffer)
{
    writeFile("ETHERNET.s19", "S1051000861252\r\nS9030000FC\r\n");
    command(CommandDeleteAndProgram);
    EXPECT_EQ(target_.programAfterErase, 1);
    EXPECT_EQ(answer(6), std::vector<std::string>(std::begin(ProgramErase), std::end(ProgramErase)));
    EXPECT_EQ(ts_.replyState, ReplyState::Programming);
    EXPECT_EQ(target_.programAfterErase, 0);
    EXPECT_EQ(target_.replyCount, 0);
    EXPECT_EQ(sent(), "A2 00 30 3E");
    // The first tail programming reads is the reply to its own first frame.
    reply(Done);
    EXPECT_EQ(sent(), "A8 10 00 01 86 12");
    reply(Done);
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogDownloadDone});
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
}

TEST_F(EraseSequences, AFailedEraseNeverPrograms)
{
    writeFile("ETHERNET.s19", "S1051000861252\r\n");
    command(CommandDeleteAndProgram);
    answer(3);
    EXPECT_EQ(sent(), "B8");
    reply("E5 00 3E");
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogEraseError});
    EXPECT_EQ(target_.programAfterErase, 0);
    EXPECT_EQ(sent(), "");
}

TEST_F(EraseSequences, AnAbandonedProgramRequestNeverFiresLater)
{
    writeFile("ETHERNET.s19", "S1051000861252\r\n");
    for (int abandoningCommand : {CommandReadRegisters, CommandDeleteProgram}) {
        platform_.dialogs.clear();
        command(CommandDeleteAndProgram);
        answer(2);
        command(abandoningCommand);
        sent();
        EXPECT_EQ(target_.programAfterErase, 0);
        command(CommandDeleteProgram);
        EXPECT_EQ(answer(6), std::vector<std::string>(std::begin(ProgramErase), std::end(ProgramErase)));
        EXPECT_EQ(dialogIds(), std::vector<int>{DialogProgramDeleted});
        EXPECT_EQ(ts_.replyState, ReplyState::Idle);
        EXPECT_EQ(sent(), "");
    }
}
} // namespace
