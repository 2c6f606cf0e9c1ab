#pragma once
// Stepping by the program's structure with a breakpoint of its own, the
// way a debugger does it without more hardware help: over a call (one step
// into it, a breakpoint at the return address on a comparator the user
// left free, run, the debug module put back as the user armed it), to an
// address, and by source line. With every comparator that stops at an
// address taken, the sequence ends at once (SteppingEnd::NoComparator). A sequence is driven by the
// stop sequences' outcomes and the frame script's tails, never by a wait;
// it ends with a Transaction::Stepping outcome that says why (TimedOut when
// its time limit halted a run). A run that stops elsewhere (a BGND, another
// breakpoint), or a board that resets itself meanwhile, ends it, with the
// user's comparators put back when the sequence had armed its own. The
// window and the command line start the same sequence.

#include <cstdint>
#include <string>
#include <vector>

#include "link/comparators.h"
#include "link/outcome.h"
#include "link/target_state.h"

struct Target;

enum class SteppingKind : uint8_t {
    StepOver,     // one instruction, a JSR, BSR or CALL until it returns
    RunTo,        // run until PC reaches the destination
    StepLine,     // single steps until PC starts a source line
    StepOverLine, // steps over, until PC starts a source line
    Continue,     // run until the program stops, whatever stops it; nothing armed
};

// The addresses of one source line's row, [start, end).
struct CodeRange {
    uint16_t start;
    uint16_t end;
};

enum class SteppingPhase : uint8_t {
    None,
    ReadingPlace,      // the registers and the instruction at PC
    Checking,          // the user's comparators read: one must be free
    SteppingOne,       // one instruction that is no call
    SteppingIntoCall,  // the call itself
    SteppingOff,       // off the destination of a run-to, before arming
    SteppingOffToRun,  // off the armed breakpoint, before running on
    Arming,            // the user's comparators read, the sequence's armed
    Running,
    Restoring,         // the user's comparators put back
    Ending,            // the last tail before the outcome
};

struct Stepping {
    SteppingPhase phase = SteppingPhase::None;
    SteppingKind kind = SteppingKind::StepOver;
    uint16_t destination = 0;
    // The destination as the window's title names it.
    std::string destinationName;
    // Set by the front end before a line step: the program's source lines.
    std::vector<CodeRange> lines;
    // A run that has not stopped after this long is halted; 0: no limit.
    int timeLimitMilliseconds = 0;
    // A line step began where PC has no line: it was one instruction.
    bool noLine = false;
    bool haltRequested = false;
    bool timedOut = false;
    bool limitPending = false;
    // The call stepped over: where it returns, with SP and page as they were.
    uint16_t returnAddress = 0;
    uint16_t callerSp = 0;
    bool bankedCaller = false;
    uint8_t callerPage = 0;
    // Where the breakpoint is armed while the sequence runs.
    uint16_t armedAt = 0;
    // The registers when the sequence began: the changes shown are over it all.
    RegisterBlock startRegisters{};
    // The debug module as the user armed it, and as the sequence armed it
    // with the comparator it borrowed.
    DebugModuleImage userModule{};
    DebugModuleImage armedModule{};
    int borrowed = NoComparator;
    // How it ended, for the outcome that goes out once nothing more is due.
    OutcomeKind endKind = OutcomeKind::Done;
    uint8_t endCode = 0;
    SteppingEnd end = SteppingEnd::Arrived;
    int32_t endAim = -1;
    // The board is where the last sequence left it: no stop came since.
    bool endStands = false;
};

// Why a sequence ended with SteppingEnd::NoComparator, for the window and
// the command line.
constexpr const char* NoComparatorText = "every comparator is armed: clear a breakpoint or the watchpoint";

// Starts a sequence on a stopped board; `destination` is RunTo's.
void startStepping(Target& target, SteppingKind kind, uint16_t destination = 0);
// Halt while a sequence runs: a run is halted at once and the user's
// comparators put back; while the breakpoint's frames go out, the sequence
// ends after them. Before anything was armed, or at a second Halt, the
// sequence is dropped and the plain Halt sent. Without a sequence, the plain
// Halt.
void haltStepping(Target& target);
bool steppingActive(const Target& target);
// A comparator of the board is the sequence's, or may be: from the frames
// that arm it until the user's are put back. Halt then puts them back.
bool steppingArmed(const Target& target);
// Called with every outcome the target reports.
void steppingSeesOutcome(Target& target, const Outcome& outcome);
