#pragma once
// What the board's replies tell of it besides their data, for the window's
// title: a program runs from a tail with the status 01 until a tail of a
// stopped board or a stop report; the board is silent when a frame has had
// no answer, or a reply no next byte, for as long as the command line's
// time-out, until its next byte.

#include <cstdint>

struct Outcome;
struct Target;

// The command line's time-out, and the window's limit for an answer.
constexpr int AnswerLimitMilliseconds = 5000;

struct BoardActivity {
    bool running = false;
    bool silent = false;
};

// A frame went out: its answer is due.
void answerDue(Target& target);
// The parser took a byte; `moreDue`: it waits for more of the reply, or
// sent a frame.
void answerCame(Target& target, bool moreDue);
// The status of a complete tail in a debug state.
void tailStatusSeen(Target& target, uint8_t status);
// A sequence gave up on a reply that did not come within its own limit (an
// erase's): the board is silent as well. A stepping sequence's limit is a
// run's, which the board answered.
void activitySeesOutcome(Target& target, const Outcome& outcome);
