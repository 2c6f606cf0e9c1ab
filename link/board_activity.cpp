#include "link/board_activity.h"

#include "link/target.h"
#include "link/timed_steps.h"

namespace {
constexpr uint8_t StatusRunning = 0x01;

void answerMissed(Target& target) { target.activity.silent = true; }
} // namespace

void answerDue(Target& target) { scheduleStep(target, AnswerLimitMilliseconds, answerMissed); }

void answerCame(Target& target, bool moreDue)
{
    target.activity.silent = false;
    if (moreDue) {
        answerDue(target);
    } else {
        cancelStep(target, answerMissed);
    }
}

void tailStatusSeen(Target& target, uint8_t status) { target.activity.running = status == StatusRunning; }

void activitySeesOutcome(Target& target, const Outcome& outcome)
{
    if (outcome.kind == OutcomeKind::TimedOut && outcome.transaction != Transaction::Stepping) {
        target.activity.silent = true;
    }
}
