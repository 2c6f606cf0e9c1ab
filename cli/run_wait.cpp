#include "cli/run_wait.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/comparator_jobs.h"
#include "cli/exit_status.h"
#include "cli/memory_reads.h"
#include "cli/target_jobs.h"
#include "cli/watch_reads.h"
#include "link/stepping.h"
#include "link/target.h"
#include "platform/interruption.h"
#include "symbols/symbol_table.h"
#include "views/register_view.h"

namespace {
constexpr uint8_t StatusRunning = 0x01;

std::string nameOf(const Job& job, uint16_t address)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", address);
    if (job.options.symbols == nullptr) return text;
    const Symbol* symbol = symbolAt(*job.options.symbols, address);
    return symbol != nullptr ? symbol->name : text;
}

// Why the program stopped at `pc`, from the comparators armed: a tagged
// one at PC, else a forced one after its access, else the program's own
// BGND or SWI.
bool sayWhy(Job& job, uint16_t pc)
{
    DebugModuleImage module{};
    if (!readComparators(job, module)) return false;
    const Comparators comparators = comparatorsOf(module);
    for (const Comparator& comparator : comparators) {
        if (comparator.use == ComparatorUse::Breakpoint && comparator.address == pc) {
            std::printf("stopped at breakpoint %s\n", comparatorPlace(job, comparator).c_str());
            return true;
        }
    }
    const Comparator& watched = comparators[ComparatorA];
    if (watched.use != ComparatorUse::Watchpoint) {
        std::printf("stopped at %04X (BGND or SWI)\n", pc);
        return true;
    }
    const int size = comparators[ComparatorB].use == ComparatorUse::Watchpoint ? 2 : 1;
    const auto page = static_cast<uint8_t>(watched.page < 0 ? 0 : watched.page);
    if (!readMemoryBlock(job, watched.address, size, page)) return false;
    constexpr const char* verbs[] = {"written", "read", "read or written"};
    WatchedValue value{nameOf(job, watched.address), watched.address, page, size};
    std::string line = watchedValueLine(value, job.target.targetState.dumpBytes);
    // "SUM = 00 1E" as "SUM written (2002 = 00 1E)".
    const std::string bytes = line.substr(line.find(" = ") + 3);
    std::printf("%s %s (%04X = %s) by the instruction before %04X\n", value.name.c_str(),
                verbs[static_cast<int>(watched.access)], watched.address, bytes.c_str(), pc);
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
