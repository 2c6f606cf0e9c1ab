#include "cli/stepping_jobs.h"

#include <algorithm>
#include <cstdio>

#include "cli/board_error.h"
#include "cli/exit_status.h"
#include "cli/target_jobs.h"
#include "link/stepping.h"
#include "link/target.h"
#include "platform/interruption.h"
#include "views/register_view.h"
#include "views/source_line_ranges.h"

namespace {
constexpr uint8_t StatusRunning = 0x01;

// An interrupted sequence that had armed its breakpoint is halted, and the
// user's comparators are put back before the job ends. A board that does
// not answer leaves the sequence's armed: the message says where and on
// which comparator; the user's are as they were.
void windDown(Job& job)
{
    if (!steppingArmed(job.target)) return;
    const auto halt = [](FlashTarget& target) { haltStepping(target); };
    const WaitEnd end = runCommandPastInterruption(job, halt, UntilOutcome, "the end of the interrupted step");
    const Outcome& outcome = job.outcome;
    if (end == WaitEnd::Outcome && outcome.transaction == Transaction::Stepping && outcome.kind == OutcomeKind::Done) {
        failOnTarget(job, "stopped at %04X; the breakpoint is put back as it was", programCounter(job.target.targetState));
        return;
    }
    const Stepping& stepping = job.target.stepping;
    const char* comparator = stepping.borrowed == NoComparator ? "?" : comparatorName(stepping.borrowed);
    failOnTarget(job, "the breakpoint is left armed at %04X, where the step put it on comparator %s; yours are as they were",
                 stepping.armedAt, comparator);
}

// A sequence that did not get where it went: where the board stands now
// (after a reset, at its reset's entry), and where the sequence was going.
void reportStopInstead(const Job& job, const Outcome& outcome)
{
    const uint16_t pc = programCounter(job.target.targetState);
    const auto aim = static_cast<unsigned>(outcome.aim);
    if (outcome.steppingEnd == SteppingEnd::Elsewhere) {
        failOnTarget(job, "stopped at %04X before reaching %04X", pc, aim);
    } else if (outcome.aim >= 0) {
        failOnTarget(job, "the board reset itself (watchdog) at %04X before reaching %04X", pc, aim);
    } else {
        failOnTarget(job, "the board reset itself (watchdog) at %04X", pc);
    }
}

// One sequence to its end. A run the sequence halts at its limit, the
// time-out, says so; the job's own silence limit gives that halt room.
int runSequence(Job& job, SteppingKind kind, uint16_t destination, const WatchedValues& values)
{
    Stepping& stepping = job.target.stepping;
    const double timeout = job.options.timeoutSeconds;
    stepping.timeLimitMilliseconds = std::max(1, static_cast<int>(timeout * 1000));
    job.options.timeoutSeconds = timeout + std::max(timeout, 1.0);
    const auto start = [kind, destination](FlashTarget& target) { startStepping(target, kind, destination); };
    const WaitEnd end = runCommand(job, start, UntilOutcome, "the end of the step");
    job.options.timeoutSeconds = timeout;
    if (end != WaitEnd::Outcome) {
        if (interruptionSignal() != 0) windDown(job);
        return ExitTargetFailed;
    }
    const Outcome& outcome = job.outcome;
    if (outcome.transaction != Transaction::Stepping) {
        failOnTarget(job, "the step was cut short");
        return ExitTargetFailed;
    }
    if (outcome.kind == OutcomeKind::BoardError) {
        failOnTarget(job, "the board answered the breakpoint's frames with %s", boardErrorText(outcome.code).c_str());
        return ExitTargetFailed;
    }
    if (stepping.noLine) {
        const uint8_t* pc = &stepping.startRegisters.bytes[PcOffset];
        std::printf("no source line at %02X%02X: one instruction\n", pc[0], pc[1]);
    }
    if (outcome.kind == OutcomeKind::TimedOut) {
        if (kind == SteppingKind::RunTo) {
            failOnTarget(job, "PC did not reach %04X within %g s; halted at %04X", destination, timeout,
                         programCounter(job.target.targetState));
        } else {
            failOnTarget(job, "the call did not return to %04X within %g s; halted at %04X",
                         stepping.returnAddress, timeout, programCounter(job.target.targetState));
        }
    } else if (outcome.steppingEnd == SteppingEnd::Elsewhere || outcome.steppingEnd == SteppingEnd::BoardReset) {
        reportStopInstead(job, outcome);
    } else if (outcome.steppingEnd == SteppingEnd::NoComparator) {
        failOnTarget(job, "%s", NoComparatorText);
    }
    printRegisters(job, true);
    if (!printWatchedValues(job, values)) return ExitTargetFailed;
    return outcome.kind == OutcomeKind::Done && outcome.steppingEnd == SteppingEnd::Arrived ? ExitSuccess
                                                                                            : ExitTargetFailed;
}

bool boardStopped(const Job& job)
{
    if (job.wakeUpStatus != StatusRunning) return true;
    failOnTarget(job, "the program is running; halt it first");
    return false;
}

// A line step needs the program's source lines; the command line asks for --symbols.
void takeSourceLines(Job& job, StepUnit unit)
{
    if (unit == StepUnit::Line) job.target.stepping.lines = sourceLineRanges(*job.options.symbols);
}

int repeatSequence(Job& job, uint32_t steps, SteppingKind kind, const WatchedValues& values)
{
    for (uint32_t i = 0; i < steps; ++i) {
        if (i > 0) std::printf("\n");
        const int status = runSequence(job, kind, 0, values);
        if (status != ExitSuccess) return status;
    }
    return ExitSuccess;
}
} // namespace

int stepWatchingJob(Job& job, uint32_t steps, StepUnit unit, const WatchedValues& values)
{
    if (unit == StepUnit::Line) {
        if (!boardStopped(job)) return ExitTargetFailed;
        takeSourceLines(job, unit);
        return repeatSequence(job, steps, SteppingKind::StepLine, values);
    }
    for (uint32_t i = 0; i < steps; ++i) {
        if (i > 0) std::printf("\n");
        const int status = stepJob(job, 1);
        if (status != ExitSuccess) return status;
        if (!printWatchedValues(job, values)) return ExitTargetFailed;
    }
    return ExitSuccess;
}

int nextJob(Job& job, uint32_t steps, StepUnit unit, const WatchedValues& values)
{
    if (!boardStopped(job)) return ExitTargetFailed;
    takeSourceLines(job, unit);
    const SteppingKind kind = unit == StepUnit::Line ? SteppingKind::StepOverLine : SteppingKind::StepOver;
    return repeatSequence(job, steps, kind, values);
}

int untilJob(Job& job, uint16_t address, const WatchedValues& values)
{
    if (!boardStopped(job)) return ExitTargetFailed;
    return runSequence(job, SteppingKind::RunTo, address, values);
}
