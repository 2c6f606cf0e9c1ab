#include "cli/comparator_jobs.h"

#include <cstdio>

#include "cli/board_error.h"
#include "cli/exit_status.h"
#include "views/symbolic_names.h"

namespace {
const char* const Awaited = "the debug module's registers 0020-002F";
constexpr uint8_t StatusRunning = 0x01;

bool moduleTransaction(Job& job, const std::function<void(FlashTarget&)>& command)
{
    const WaitEnd end = runCommand(job, command, UntilOutcome, Awaited);
    if (end != WaitEnd::Outcome) return false;
    const Outcome& outcome = job.outcome;
    if (outcome.transaction != Transaction::DebugModule) {
        failOnTarget(job, "the transaction with %s was cut short", Awaited);
        return false;
    }
    if (outcome.kind == OutcomeKind::BoardError) {
        failOnTarget(job, "the board answered the frames of %s with %s", Awaited, boardErrorText(outcome.code).c_str());
        return false;
    }
    return true;
}

std::string placeName(const Job& job, uint16_t address, int page)
{
    return armedPlace(address, page, symbolNames(job.options.symbols));
}

int pageOf(const BankedAddress& at) { return at.page == 0 ? -1 : at.page; }

// What is armed, for a refusal.
std::string armedText(const Job& job, const Comparators& comparators)
{
    std::string text;
    for (const std::string& line : armedLines(job, comparators)) text += (text.empty() ? "" : ", ") + line;
    return text;
}

// The module read, `change` applied to its table, the difference written,
// the table printed.
int changeModule(Job& job, const std::function<bool(Comparators&)>& change)
{
    DebugModuleImage board{};
    if (!readComparators(job, board)) return ExitTargetFailed;
    Comparators comparators = comparatorsOf(board);
    if (!change(comparators)) return ExitTargetFailed;
    const DebugModuleImage armed = imageOf(comparators, board);
    if (armed != board &&
        !moduleTransaction(job, [&board, &armed](FlashTarget& target) { writeDebugModule(target, board, armed); }))
        return ExitTargetFailed;
    const std::vector<std::string> lines = armedLines(job, comparators);
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    if (lines.empty()) std::printf("nothing armed\n");
    return ExitSuccess;
}
} // namespace

bool readComparators(Job& job, DebugModuleImage& module)
{
    // A running board refuses the read with a tail where its bytes were due.
    if (job.wakeUpStatus == StatusRunning) {
        failOnTarget(job, "the program is running; halt it first");
        return false;
    }
    return moduleTransaction(job, [&module](FlashTarget& target) { readDebugModule(target, module); });
}

std::vector<std::string> armedLines(const Job& job, const Comparators& comparators)
{
    std::vector<std::string> lines;
    for (int index = 0; index < ComparatorCount; ++index) {
        const Comparator& comparator = comparators[static_cast<size_t>(index)];
        const std::string place = placeName(job, comparator.address, comparator.page);
        if (comparator.use == ComparatorUse::Breakpoint || comparator.use == ComparatorUse::Borrowed)
            lines.push_back("breakpoint at " + place);
        // A word's second byte is B's: the watchpoint is one line, on A's.
        if (comparator.use != ComparatorUse::Watchpoint || index == ComparatorB) continue;
        constexpr const char* accesses[] = {"writes", "reads", "reads and writes"};
        const bool word = index == ComparatorA && comparators[ComparatorB].use == ComparatorUse::Watchpoint;
        lines.push_back("watchpoint on " + place + (word ? ", 2 bytes, " : ", 1 byte, ") +
                        accesses[static_cast<int>(comparator.access)]);
    }
    return lines;
}

int breakpointJob(Job& job, ComparatorChange change, const std::vector<BankedAddress>& addresses)
{
    return changeModule(job, [&](Comparators& comparators) {
        if (change == ComparatorChange::List) return true;
        if (change == ComparatorChange::Clear) {
            if (addresses.empty()) clearBreakpoints(comparators);
            for (const BankedAddress& at : addresses) {
                if (clearBreakpoint(comparators, at.address, pageOf(at))) continue;
                failOnTarget(job, "no breakpoint is armed at %s", placeName(job, at.address, pageOf(at)).c_str());
                return false;
            }
            return true;
        }
        clearBreakpoints(comparators);
        for (const BankedAddress& at : addresses) {
            const ArmRefusal refusal = addBreakpoint(comparators, at.address, pageOf(at));
            if (refusal == ArmRefusal::None) continue;
            failOnTarget(job,
                         "a watchpoint and more than one code breakpoint cannot be armed together (armed: %s); clear "
                         "the watchpoint with watchpoint --clear",
                         armedText(job, comparators).c_str());
            return false;
        }
        return true;
    });
}

int watchpointJob(Job& job, ComparatorChange change, const BankedAddress& at, int size, WatchedAccess access)
{
    return changeModule(job, [&](Comparators& comparators) {
        if (change == ComparatorChange::Clear) clearWatchpoint(comparators);
        if (change != ComparatorChange::Arm) return true;
        if (setWatchpoint(comparators, at.address, pageOf(at), size, access) == ArmRefusal::None) return true;
        failOnTarget(job,
                     "a watchpoint and more than one code breakpoint cannot be armed together (armed: %s); clear "
                     "one with breakpoint --clear ADDRESS",
                     armedText(job, comparators).c_str());
        return false;
    });
}
