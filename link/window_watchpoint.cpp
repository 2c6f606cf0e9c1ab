#include "link/window_watchpoint.h"

#include "link/frame_script.h"
#include "link/frames.h"
#include "link/stepping.h"
#include "link/stop_reason.h"
#include "link/target.h"

namespace {
void report(Target& target, Transaction transaction, OutcomeKind kind, uint8_t code)
{
    Outcome outcome{transaction, kind};
    outcome.code = code;
    reportOutcome(target, outcome);
}

void reasonIn(Target& target, uint8_t errorCode)
{
    target.watchpoint.reasonRead = errorCode == 0;
    report(target, Transaction::StopReason, errorCode == 0 ? OutcomeKind::Done : OutcomeKind::BoardError, errorCode);
}

// The module is in: the watched bytes next, where it watches.
void moduleIn(Target& target, uint8_t errorCode)
{
    if (errorCode != 0) {
        reasonIn(target, errorCode);
        return;
    }
    WindowWatchpoint& watchpoint = target.watchpoint;
    const Comparators comparators = comparatorsOf(watchpoint.module);
    const int size = watchedSize(comparators);
    clearScript(target);
    if (size > 0) {
        const uint16_t address = comparators[ComparatorA].address;
        addScriptFrame(target,
                       {ReadBlock, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address),
                        static_cast<uint8_t>(size - 1)},
                       size, watchpoint.bytes.data());
    }
    runScript(target, reasonIn, false);
}

void readReason(Target& target)
{
    clearScript(target);
    addDebugModuleRead(target, target.watchpoint.module);
    runScript(target, moduleIn, true);
}

void written(Target& target, uint8_t errorCode)
{
    WindowWatchpoint& watchpoint = target.watchpoint;
    if (errorCode == 0) {
        watchpoint.armed = true;
        watchpoint.module = watchpoint.change;
    }
    report(target, Transaction::Watchpoint, errorCode == 0 ? OutcomeKind::Done : OutcomeKind::BoardError, errorCode);
}

void moduleBeforeArming(Target& target, uint8_t errorCode)
{
    if (errorCode != 0) {
        report(target, Transaction::Watchpoint, OutcomeKind::BoardError, errorCode);
        return;
    }
    WindowWatchpoint& watchpoint = target.watchpoint;
    Comparators comparators = comparatorsOf(watchpoint.module);
    const ArmRefusal refusal =
        setWatchpoint(comparators, watchpoint.address, -1, watchpoint.size, WatchedAccess::Write);
    if (refusal != ArmRefusal::None) {
        report(target, Transaction::Watchpoint, OutcomeKind::Refused, static_cast<uint8_t>(refusal));
        return;
    }
    watchpoint.change = imageOf(comparators, watchpoint.module);
    clearScript(target);
    addDebugModuleWrites(target, watchpoint.module, watchpoint.change);
    runScript(target, written, false);
}
} // namespace

void armWindowWatchpoint(Target& target, uint16_t address, int size)
{
    WindowWatchpoint& watchpoint = target.watchpoint;
    watchpoint.address = address;
    watchpoint.size = size;
    clearScript(target);
    addDebugModuleRead(target, watchpoint.module);
    runScript(target, moduleBeforeArming, false);
}

void windowWatchpointSeesOutcome(Target& target, const Outcome& outcome)
{
    if (outcome.transaction != Transaction::StopSequence || outcome.kind != OutcomeKind::Done) return;
    target.watchpoint.reasonRead = false;
    // A halt, a step and a reset are their own reasons: the module tells none.
    const bool breakpoint = target.targetState.stopStatus == StopStatusBreakpoint;
    if (target.watchpoint.armed && breakpoint && !steppingActive(target)) readReason(target);
}
