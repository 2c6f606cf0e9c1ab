#include "link/stepping.h"

#include <cstring>

#include "link/debug_commands.h"
#include "link/frame_script.h"
#include "link/frames.h"
#include "link/reply_parser.h"
#include "link/tail_rule.h"
#include "link/target.h"
#include "link/timed_steps.h"

namespace {
constexpr uint16_t PageWindowFirst = 0x8000;
constexpr uint16_t PageWindowLast = 0xBFFF;

uint16_t wordOf(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

uint16_t pcOf(const Target& target) { return wordOf(&target.targetState.registers.bytes[PcOffset]); }

uint16_t spOf(const Target& target) { return wordOf(&target.targetState.registers.bytes[SpOffset]); }

bool isCall(const Instruction& instruction)
{
    if (!instruction.complete) return false;
    for (const char* name : {"JSR", "BSR", "CALL"}) {
        if (std::strcmp(instruction.mnemonic, name) == 0) return true;
    }
    return false;
}

bool inPageWindow(uint16_t address) { return address >= PageWindowFirst && address <= PageWindowLast; }

bool startsLine(const Stepping& stepping, uint16_t address)
{
    for (const CodeRange& range : stepping.lines) {
        if (range.start == address) return true;
    }
    return false;
}

bool hasLine(const Stepping& stepping, uint16_t address)
{
    for (const CodeRange& range : stepping.lines) {
        if (address >= range.start && address < range.end) return true;
    }
    return false;
}

bool isLineStep(SteppingKind kind) { return kind == SteppingKind::StepLine || kind == SteppingKind::StepOverLine; }

// Where the sequence goes beyond one instruction: a run-to's destination,
// the return of the call it steps over; -1 for one instruction.
int32_t aimOf(const Stepping& stepping)
{
    if (stepping.kind == SteppingKind::RunTo) return stepping.destination;
    switch (stepping.phase) {
    case SteppingPhase::Checking:
    case SteppingPhase::SteppingIntoCall:
    case SteppingPhase::Arming:
    case SteppingPhase::Running:
    case SteppingPhase::SteppingOffToRun:
    case SteppingPhase::Restoring:
        return stepping.returnAddress;
    default:
        return -1;
    }
}

void reportEnd(Target& target, uint8_t)
{
    Stepping& stepping = target.stepping;
    stepping.phase = SteppingPhase::None;
    stepping.endStands = true;
    std::memcpy(&target.targetState.previousRegisters, &stepping.startRegisters, sizeof stepping.startRegisters);
    Outcome outcome{Transaction::Stepping, stepping.endKind};
    outcome.code = stepping.endCode;
    outcome.steppingEnd = stepping.end;
    outcome.aim = stepping.endAim;
    reportOutcome(target, outcome);
}

// The outcome goes out once nothing more is due: right after a stop
// sequence, once its last read's tail came.
void finish(Target& target, bool afterStop, OutcomeKind kind, uint8_t code = 0)
{
    Stepping& stepping = target.stepping;
    stepping.endKind = kind;
    stepping.endCode = code;
    stepping.endAim = aimOf(stepping);
    if (!afterStop) {
        reportEnd(target, 0);
        return;
    }
    stepping.phase = SteppingPhase::Ending;
    clearScript(target);
    runScript(target, reportEnd, true);
}

void stepOnce(Target& target, SteppingPhase phase)
{
    target.stepping.phase = phase;
    singleStep(target);
}

void steppingTimedOut(Target& target)
{
    Stepping& stepping = target.stepping;
    stepping.limitPending = false;
    stepping.timedOut = true;
    stepping.haltRequested = true;
    stepping.end = SteppingEnd::Halted;
    haltTarget(target);
}

void run(Target& target)
{
    Stepping& stepping = target.stepping;
    stepping.phase = SteppingPhase::Running;
    runTarget(target);
    if (stepping.timeLimitMilliseconds > 0 && !stepping.limitPending) {
        stepping.limitPending = true;
        scheduleStep(target, stepping.timeLimitMilliseconds, steppingTimedOut);
    }
}

void beginInstruction(Target& target, bool afterStop);

// One instruction, or one call with the breakpoint put back, is done.
void instructionDone(Target& target, bool afterStop)
{
    Stepping& stepping = target.stepping;
    if (stepping.timedOut) {
        finish(target, afterStop, OutcomeKind::TimedOut);
        return;
    }
    const bool lineEnds = !isLineStep(stepping.kind) || stepping.noLine || startsLine(stepping, pcOf(target));
    if (stepping.haltRequested && !lineEnds) stepping.end = SteppingEnd::Halted;
    if (stepping.end != SteppingEnd::Arrived || lineEnds) {
        finish(target, afterStop, OutcomeKind::Done);
        return;
    }
    beginInstruction(target, afterStop);
}

void restored(Target& target, uint8_t errorCode)
{
    if (errorCode != 0) {
        finish(target, false, OutcomeKind::BoardError, errorCode);
        return;
    }
    instructionDone(target, false);
}

void restoreUserBreakpoint(Target& target, bool afterStop)
{
    Stepping& stepping = target.stepping;
    if (stepping.limitPending) cancelStep(target, steppingTimedOut);
    stepping.limitPending = false;
    stepping.phase = SteppingPhase::Restoring;
    clearScript(target);
    addDebugModuleWrites(target, stepping.armedModule, stepping.userModule);
    runScript(target, restored, afterStop);
}

void armed(Target& target, uint8_t errorCode)
{
    Stepping& stepping = target.stepping;
    if (errorCode != 0) {
        finish(target, false, OutcomeKind::BoardError, errorCode);
        return;
    }
    if (stepping.haltRequested) {
        stepping.end = SteppingEnd::Halted;
        restoreUserBreakpoint(target, false);
        return;
    }
    run(target);
}

// The user's comparators read, then a free one borrowed and armed.
void moduleRead(Target& target, uint8_t errorCode)
{
    Stepping& stepping = target.stepping;
    if (errorCode != 0) {
        finish(target, false, OutcomeKind::BoardError, errorCode);
        return;
    }
    Comparators comparators = comparatorsOf(stepping.userModule);
    stepping.borrowed = freeTaggedComparator(comparators);
    if (stepping.borrowed == NoComparator) {
        stepping.end = SteppingEnd::NoComparator;
        finish(target, false, OutcomeKind::Done);
        return;
    }
    Comparator& borrowed = comparators[static_cast<size_t>(stepping.borrowed)];
    borrowed.use = ComparatorUse::Borrowed;
    borrowed.address = stepping.armedAt;
    borrowed.page = -1;
    stepping.armedModule = imageOf(comparators, stepping.userModule);
    clearScript(target);
    addDebugModuleWrites(target, stepping.userModule, stepping.armedModule);
    runScript(target, armed, false);
}

// The sequence's breakpoint at `address`; always right after a stop.
void armAt(Target& target, uint16_t address)
{
    Stepping& stepping = target.stepping;
    stepping.phase = SteppingPhase::Arming;
    stepping.armedAt = address;
    clearScript(target);
    addDebugModuleRead(target, stepping.userModule);
    runScript(target, moduleRead, true);
}

// The user's comparators read before the sequence moves PC: with none free
// for its breakpoint it ends where it stands. Then the step into the call,
// the step off a run-to's destination, or the arming for the run.
void comparatorsChecked(Target& target, uint8_t errorCode)
{
    Stepping& stepping = target.stepping;
    if (errorCode != 0) {
        finish(target, false, OutcomeKind::BoardError, errorCode);
        return;
    }
    if (freeTaggedComparator(comparatorsOf(stepping.userModule)) == NoComparator) {
        stepping.end = SteppingEnd::NoComparator;
        finish(target, false, OutcomeKind::Done);
        return;
    }
    if (stepping.kind != SteppingKind::RunTo) {
        stepOnce(target, SteppingPhase::SteppingIntoCall);
    } else if (pcOf(target) == stepping.destination) {
        stepOnce(target, SteppingPhase::SteppingOff);
    } else {
        stepping.phase = SteppingPhase::Arming;
        stepping.armedAt = stepping.destination;
        moduleRead(target, 0);
    }
}

void checkComparators(Target& target, bool afterStop)
{
    Stepping& stepping = target.stepping;
    stepping.phase = SteppingPhase::Checking;
    clearScript(target);
    addDebugModuleRead(target, stepping.userModule);
    runScript(target, comparatorsChecked, afterStop);
}

// At a stopped PC whose instruction the stop sequence decoded.
void beginInstruction(Target& target, bool afterStop)
{
    Stepping& stepping = target.stepping;
    const uint16_t pc = pcOf(target);
    const Instruction& instruction = target.pcDecoder.instruction;
    if (stepping.kind == SteppingKind::Continue) {
        run(target);
        return;
    }
    if (stepping.kind != SteppingKind::RunTo && (stepping.kind == SteppingKind::StepLine || !isCall(instruction))) {
        stepOnce(target, SteppingPhase::SteppingOne);
        return;
    }
    if (stepping.kind != SteppingKind::RunTo) {
        stepping.returnAddress = static_cast<uint16_t>(pc + instruction.length);
        stepping.callerSp = spOf(target);
        stepping.bankedCaller = inPageWindow(pc);
        stepping.callerPage = target.targetState.currentPage;
    }
    checkComparators(target, afterStop);
}

// Back at the instruction after the call, in the caller's frame and page:
// a call deeper down (recursion) stops at the same address with SP lower.
bool returned(const Target& target)
{
    const Stepping& stepping = target.stepping;
    if (pcOf(target) != stepping.returnAddress || spOf(target) < stepping.callerSp) return false;
    return !stepping.bankedCaller || target.targetState.currentPage == stepping.callerPage;
}

bool stepsOverCall(SteppingKind kind) { return kind == SteppingKind::StepOver || kind == SteppingKind::StepOverLine; }

// A run that waits for its stop ends at any stop: the limit's halt, Halt,
// or the program's own.
void continued(Target& target)
{
    Stepping& stepping = target.stepping;
    if (stepping.limitPending) cancelStep(target, steppingTimedOut);
    stepping.limitPending = false;
    if (stepping.haltRequested && stepping.end == SteppingEnd::Arrived) stepping.end = SteppingEnd::Halted;
    finish(target, true, stepping.timedOut ? OutcomeKind::TimedOut : OutcomeKind::Done);
}

void stoppedWhileRunning(Target& target)
{
    Stepping& stepping = target.stepping;
    if (stepping.kind == SteppingKind::Continue) {
        continued(target);
        return;
    }
    const bool arrived = pcOf(target) == stepping.armedAt;
    const bool deeper = stepsOverCall(stepping.kind) && arrived && !returned(target);
    if (stepping.haltRequested && (!arrived || deeper)) {
        stepping.end = SteppingEnd::Halted;
    } else if (!arrived) {
        stepping.end = SteppingEnd::Elsewhere;
    }
    if (stepping.haltRequested || !deeper) {
        restoreUserBreakpoint(target, true);
        return;
    }
    stepOnce(target, SteppingPhase::SteppingOffToRun);
}

// A board that reset itself ends the sequence where it stands. The reset
// cleared the debug module: the user's comparators are written back when
// the sequence had armed its own.
void boardReset(Target& target)
{
    Stepping& stepping = target.stepping;
    stepping.end = SteppingEnd::BoardReset;
    if (stepping.kind == SteppingKind::Continue) {
        continued(target);
        return;
    }
    if (stepping.phase == SteppingPhase::Running || stepping.phase == SteppingPhase::SteppingOffToRun) {
        stepping.armedModule.fill(0);
        restoreUserBreakpoint(target, true);
    } else {
        finish(target, true, OutcomeKind::Done);
    }
}

void stopped(Target& target)
{
    Stepping& stepping = target.stepping;
    if (stepping.phase != SteppingPhase::ReadingPlace && target.targetState.stopStatus == StopStatusReset) {
        boardReset(target);
        return;
    }
    switch (stepping.phase) {
    case SteppingPhase::ReadingPlace:
        std::memcpy(&stepping.startRegisters, &target.targetState.registers, sizeof stepping.startRegisters);
        stepping.noLine = isLineStep(stepping.kind) && !hasLine(stepping, pcOf(target));
        if (stepping.haltRequested) {
            finish(target, true, OutcomeKind::Done);
        } else {
            beginInstruction(target, true);
        }
        break;
    case SteppingPhase::SteppingOne:
        instructionDone(target, true);
        break;
    case SteppingPhase::SteppingIntoCall:
        if (returned(target) || stepping.haltRequested) {
            instructionDone(target, true);
        } else {
            armAt(target, stepping.returnAddress);
        }
        break;
    case SteppingPhase::SteppingOff:
        if (stepping.haltRequested) {
            finish(target, true, OutcomeKind::Done);
        } else {
            armAt(target, stepping.destination);
        }
        break;
    case SteppingPhase::SteppingOffToRun:
        if (stepping.haltRequested) {
            stepping.end = SteppingEnd::Halted;
            restoreUserBreakpoint(target, true);
        } else {
            run(target);
        }
        break;
    case SteppingPhase::Running:
        stoppedWhileRunning(target);
        break;
    default:
        break;
    }
}
} // namespace

void startStepping(Target& target, SteppingKind kind, uint16_t destination)
{
    Stepping& stepping = target.stepping;
    stepping.kind = kind;
    stepping.destination = destination;
    stepping.noLine = false;
    stepping.haltRequested = false;
    stepping.timedOut = false;
    stepping.limitPending = false;
    stepping.end = SteppingEnd::Arrived;
    stepping.endStands = false;
    stepping.phase = SteppingPhase::ReadingPlace;
    armReplyState(target, ReplyState::Idle);
    startStopSequence(target, 0);
}

void haltStepping(Target& target)
{
    Stepping& stepping = target.stepping;
    if (!steppingActive(target)) {
        haltTarget(target);
        return;
    }
    // Before the sequence arms anything, or at a second Halt (a board that
    // does not answer), the sequence is dropped and the plain Halt sent.
    const bool nothingArmed = !steppingArmed(target) && stepping.phase != SteppingPhase::Ending;
    // The run's limit would only halt it again.
    if (stepping.limitPending) cancelStep(target, steppingTimedOut);
    stepping.limitPending = false;
    if (stepping.haltRequested || nothingArmed) {
        stepping.phase = SteppingPhase::None;
        armReplyState(target, ReplyState::Idle);
        haltTarget(target);
        return;
    }
    stepping.haltRequested = true;
    if (stepping.phase == SteppingPhase::Running) haltTarget(target);
}

bool steppingActive(const Target& target) { return target.stepping.phase != SteppingPhase::None; }

bool steppingArmed(const Target& target)
{
    switch (target.stepping.phase) {
    case SteppingPhase::Arming:
    case SteppingPhase::Running:
    case SteppingPhase::SteppingOffToRun:
    case SteppingPhase::Restoring:
        return true;
    default:
        return false;
    }
}

void steppingSeesOutcome(Target& target, const Outcome& outcome)
{
    if (outcome.transaction != Transaction::StopSequence) return;
    if (!steppingActive(target)) {
        target.stepping.endStands = false;
        return;
    }
    if (outcome.kind == OutcomeKind::Done) stopped(target);
}
