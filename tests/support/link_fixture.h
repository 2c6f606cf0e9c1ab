#pragma once
// A fresh target, its serial link opened on a pseudo-terminal whose far end
// the test plays, its outcomes shown as the window shows them, and the
// scripted platform.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/window_symbols.h"
#include "flash/flash_target.h"

#include "tests/support/line_peer.h"
#include "tests/support/scripted_platform.h"

// Frames the program sends, each with the monitor's answer.
using Exchanges = std::vector<std::pair<std::string, std::string>>;

// A stepping sequence's breakpoint frames with a monitor's answers; the
// user's breakpoint is armed at 4016 on comparator C. The read of the debug
// module, then the arming at `at` ("40 09") on comparator A; the user's put
// back, after a run, and after a reset that cleared the module.
Exchanges breakpointSaveAndArm(const std::string& at);
// The read of the module before a step into a call, which needs a free comparator.
extern const Exchanges comparatorsCheck;
extern const Exchanges breakpointRestore;
extern const Exchanges breakpointRestoreAfterReset;

class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The monitor answers: the bytes reach the parser through the real link.
    void reply(const char* hex);
    void reply(const Bytes& bytes);
    // Runs the parser over everything the line holds, until it is quiet.
    void pump();
    // What the program sent since the last call.
    std::string sent();
    // Each frame, as sent, answered by its reply.
    void expectFrames(const Exchanges& frames);
    // The stop sequence's reads answered: the registers with PC and SP (the
    // others zero, CCR D0), page 00, then the instruction at PC byte by
    // byte, each with its tail.
    void answerStopSequence(int pc, int sp, const std::vector<int>& code);
    // A menu command or key, dispatched through the window procedure.
    void command(int commandId);
    void key(uint32_t virtualKey);

    // The program's symbols for the window procedure; none unless a test sets them.
    WindowSymbols symbols_;
    ScriptedPlatform platform_;
    LinePeer peer_;
    FlashTarget target_;
    TargetState& ts_ = target_.targetState;
    Frames& frames_ = target_.frames;
};
