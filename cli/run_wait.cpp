#include "cli/run_wait.h"

#include <algorithm>
#include <cstdio>

#include "cli/comparator_jobs.h"
#include "cli/exit_status.h"
#include "cli/memory_reads.h"
#include "cli/target_jobs.h"
#include "cli/watch_reads.h"
#include "link/stepping.h"
#include "link/stop_reason.h"
#include "link/target.h"
#include "platform/interruption.h"
#include "views/register_view.h"
#include "views/symbolic_names.h"

namespace {
constexpr uint8_t StatusRunning = 0x01;

// Why the program stopped at `pc`, from the comparators armed and, for the
// watchpoint, the bytes it watches.
bool sayWhy(Job& job, uint16_t pc)
{
    DebugModuleImage module{};
    if (!readComparators(job, module)) return false;
    const Comparators comparators = comparatorsOf(module);
    const uint8_t* bytes = nullptr;
    if (stoppedByWatchpoint(comparators, pc)) {
        const Comparator& watched = comparators[ComparatorA];
        const auto page = static_cast<uint8_t>(watched.page < 0 ? 0 : watched.page);
        if (!readMemoryBlock(job, watched.address, watchedSize(comparators), page)) return false;
        bytes = job.target.targetState.dumpBytes;
    }
    std::printf("%s\n", stopReasonText(comparators, pc, bytes, symbolNames(job.options.symbols)).c_str());
    return true;
}
} // namespace

int runWaitJob(Job& job, const std::vector<WatchedValue>& watches)
{
    if (job.wakeUpStatus == StatusRunning) {
        failOnTarget(job, "the program is running; halt it first");
        return ExitTargetFailed;
    }
    Stepping& stepping = job.target.stepping;
    const double timeout = job.options.timeoutSeconds;
    stepping.timeLimitMilliseconds = std::max(1, static_cast<int>(timeout * 1000));
    job.options.timeoutSeconds = timeout + std::max(timeout, 1.0);
    const auto start = [](FlashTarget& target) { startStepping(target, SteppingKind::Continue); };
    WaitEnd end = runCommand(job, start, UntilOutcome, "the program's stop");
    const bool interrupted = end != WaitEnd::Outcome && interruptionSignal() != 0 && steppingArmed(job.target);
    if (interrupted) {
        const auto halt = [](FlashTarget& target) { haltStepping(target); };
        end = runCommandPastInterruption(job, halt, UntilOutcome, "the halt of the interrupted run");
    }
    job.options.timeoutSeconds = timeout;
    if (end != WaitEnd::Outcome || job.outcome.transaction != Transaction::Stepping) return ExitTargetFailed;
    const uint16_t pc = programCounter(job.target.targetState);
    const Outcome& outcome = job.outcome;
    if (interrupted) {
        failOnTarget(job, "the wait was interrupted: the board is halted at %04X", pc);
        return ExitTargetFailed;
    }
    printRegisters(job, true);
    bool told = true;
    if (outcome.kind == OutcomeKind::TimedOut) {
        failOnTarget(job, "no stop within %g s: the board is halted at %04X", timeout, pc);
    } else if (outcome.steppingEnd == SteppingEnd::BoardReset) {
        failOnTarget(job, "the board reset itself (watchdog) at %04X", pc);
    } else {
        told = sayWhy(job, pc);
    }
    if (!printWatchedValues(job, watches)) return ExitTargetFailed;
    return told && outcome.kind == OutcomeKind::Done && outcome.steppingEnd == SteppingEnd::Arrived ? ExitSuccess
                                                                                                    : ExitTargetFailed;
}
