// The stepping sequences against a scripted monitor: how each one ends and
// what its outcome says, the frames it sends on the way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/stepping.h"
#include "tests/support/link_fixture.h"

namespace {
const std::vector<int> Jsr401E = {0x16, 0x40, 0x1E}; // at 4006, returns to 4009
const std::vector<int> Nop = {0xA7};

class SteppingSequence : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        target_.outcomeReceiver = [this](const Outcome& outcome) { outcomes_.push_back(outcome); };
    }

    // The one Stepping outcome, once nothing more is due.
    Outcome end()
    {
        EXPECT_EQ(sent(), "");
        EXPECT_FALSE(steppingActive(target_));
        for (const Outcome& outcome : outcomes_) {
            if (outcome.transaction == Transaction::Stepping) return outcome;
        }
        ADD_FAILURE() << "the sequence did not end";
        return {Transaction::ReadRegisters, OutcomeKind::Done};
    }

    std::vector<Outcome> outcomes_;
};

// The watchdog's reset (stop status 0C) ends the sequence where the board
// stands, its reset's entry, however far the sequence was: in a single step,
// in the step into a call, in the run over it or to an address. A reset
// clears the board's breakpoint: the user's is written back once the
// sequence had armed its own, and nothing else is sent.
TEST_F(SteppingSequence, AResetOfTheBoardEndsTheSequenceWhereItStands)
{
    const auto armAndRun = [this](const char* at) {
        expectFrames(breakpointSaveAndArm(at));
        expectFrames({{"B1", "E0 01 3E"}});
    };
    struct Case {
        const char* name;
        SteppingKind kind;
        uint16_t destination;
        std::vector<int> code; // at 4006, where the sequence starts
        // The frames up to the step or run that the reset ends, answered.
        std::function<void()> upToReset;
        bool armed; // the user's breakpoint is written back
        int aim;
    };
    const Case cases[] = {
        {"a line step's single step", SteppingKind::StepLine, 0, Nop, [this] { ASSERT_EQ(sent(), "B2"); }, false,
         -1},
        {"the step into a call", SteppingKind::StepOver, 0, Jsr401E,
         [this] {
             expectFrames(comparatorsCheck);
             ASSERT_EQ(sent(), "B2");
         },
         false,
         0x4009},
        {"the run over a call", SteppingKind::StepOver, 0, Jsr401E,
         [&] {
             expectFrames(comparatorsCheck);
             expectFrames({{"B2", "E0 04 3E"}});
             answerStopSequence(0x401E, 0x3F7E, {0xCE, 0x12, 0x34});
             armAndRun("40 09");
         },
         true, 0x4009},
        {"the run to an address", SteppingKind::RunTo, 0x4016, Jsr401E, [&] { armAndRun("40 16"); }, true, 0x4016},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes_.clear();
        target_.stepping.lines = {{0x4006, 0x4008}, {0x4008, 0x4010}};
        startStepping(target_, c.kind, c.destination);
        answerStopSequence(0x4006, 0x3F80, c.code);
        c.upToReset();
        reply("E0 0C 3E");
        answerStopSequence(0x4093, 0x0000, {0xCF, 0x3F, 0x80});
        if (c.armed) expectFrames(breakpointRestoreAfterReset);
        const Outcome outcome = end();
        EXPECT_EQ(outcome.kind, OutcomeKind::Done);
        EXPECT_EQ(outcome.steppingEnd, SteppingEnd::BoardReset);
        EXPECT_EQ(outcome.aim, c.aim);
    }
}
// A run that stops before it gets where it went ends the sequence there,
// with the user's breakpoint put back: at a BGND (status 08 elsewhere than
// the breakpoint), however the sequence would go on, or at Halt.
TEST_F(SteppingSequence, ARunThatStopsElsewhereEndsTheSequenceThere)
{
    const auto overTheCall = [this] {
        expectFrames(comparatorsCheck);
        expectFrames({{"B2", "E0 04 3E"}});
        answerStopSequence(0x401E, 0x3F7E, {0xCE, 0x12, 0x34});
        expectFrames(breakpointSaveAndArm("40 09"));
    };
    struct Case {
        const char* name;
        SteppingKind kind;
        uint16_t destination;
        std::function<void()> upToRun;
        bool halted; // Halt stops the run, else the board does on its own
        SteppingEnd end;
        int aim;
    };
    const Case cases[] = {
        {"run to", SteppingKind::RunTo, 0x4016, [this] { expectFrames(breakpointSaveAndArm("40 16")); }, false,
         SteppingEnd::Elsewhere, 0x4016},
        {"step over", SteppingKind::StepOver, 0, overTheCall, false, SteppingEnd::Elsewhere, 0x4009},
        {"step over a line", SteppingKind::StepOverLine, 0, overTheCall, false, SteppingEnd::Elsewhere, 0x4009},
        {"run to, halted", SteppingKind::RunTo, 0x4016, [this] { expectFrames(breakpointSaveAndArm("40 16")); }, true,
         SteppingEnd::Halted, 0x4016},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes_.clear();
        target_.stepping.lines = {{0x4006, 0x4010}, {0x4010, 0x4020}};
        startStepping(target_, c.kind, c.destination);
        answerStopSequence(0x4006, 0x3F80, Jsr401E);
        c.upToRun();
        expectFrames({{"B1", "E0 01 3E"}});
        if (c.halted) {
            haltStepping(target_);
            expectFrames({{"B3", "E0 02 3E"}});
        } else {
            reply("E0 08 3E");
        }
        answerStopSequence(0xF804, 0x4000, {0x20, 0xFD});
        expectFrames(breakpointRestore);
        const Outcome outcome = end();
        EXPECT_EQ(outcome.kind, OutcomeKind::Done);
        EXPECT_EQ(outcome.steppingEnd, c.end);
        EXPECT_EQ(outcome.aim, c.aim);
    }
}

// The module as the user armed it decides which comparator the run to 4016
// borrows, and the frames put back exactly what was there; with every
// comparator that tags taken, nothing is written and the sequence says one
// must be cleared.
TEST_F(SteppingSequence, ARunToBorrowsAFreeComparatorAndPutsTheModuleBack)
{
    struct Case {
        const char* name;
        const char* module; // 0020-002F as the board answers
        Exchanges arm;      // then the run
        Exchanges restore;
    };
    const Case cases[] = {
        {"nothing armed: C", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
         {{"A4 00 26 40 16", "E0 00 3E"}, {"A4 00 28 0C 00", "E0 00 3E"}, {"A2 00 20 E0", "E0 00 3E"}},
         {{"A4 00 26 00 00", "E0 00 3E"}, {"A4 00 28 00 00", "E0 00 3E"}, {"A2 00 20 00", "E0 00 3E"}}},
        {"C and A armed: B, the pair's free one", "E0 00 00 00 00 00 40 20 9C 00 00 40 30 00 40 30",
         {{"A4 00 2E 40 16", "E0 00 3E"}}, {{"A4 00 2E 40 30", "E0 00 3E"}}},
        {"a watchpoint alone: C, the watchpoint kept", "E0 00 00 00 00 00 00 00 80 0A 00 20 02 00 20 02",
         {{"A4 00 26 40 16", "E0 00 3E"}, {"A4 00 28 8C 0A", "E0 00 3E"}},
         {{"A4 00 26 00 00", "E0 00 3E"}, {"A4 00 28 80 0A", "E0 00 3E"}}},
        {"three breakpoints", "E0 00 00 00 00 00 40 20 9C 00 00 40 30 00 40 40", {}, {}},
        {"C and a watchpoint", "E0 00 00 00 00 00 40 20 8C 0A 00 20 02 00 20 02", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes_.clear();
        startStepping(target_, SteppingKind::RunTo, 0x4016);
        answerStopSequence(0x4006, 0x3F80, Nop);
        expectFrames({{"A7 00 20 0F", std::string(c.module) + " E0 00 3E"}});
        if (c.arm.empty()) {
            const Outcome outcome = end();
            EXPECT_EQ(outcome.steppingEnd, SteppingEnd::NoComparator);
            continue;
        }
        expectFrames(c.arm);
        expectFrames({{"B1", "E0 01 3E"}});
        reply("E0 08 3E");
        answerStopSequence(0x4016, 0x3F80, Nop);
        expectFrames(c.restore);
        EXPECT_EQ(end().steppingEnd, SteppingEnd::Arrived);
    }
}
} // namespace
