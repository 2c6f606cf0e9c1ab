#pragma once
// One command-line job on the target: the serial link opened on a device (or
// on a simulated board), the monitor woken up and the line brought in step,
// then waits that sleep until a byte, a due timed step, an interruption or
// the time-out, and drive the reply parser until the reply that is due is
// complete, an outcome ends it, the target falls silent or the line goes away.

#include <cstdint>
#include <functional>
#include <string>

#include "cli/console_platform.h"
#include "cli/progress_meter.h"
#include "flash/flash_target.h"
#include "platform/simulator_process.h"

struct SymbolTable;

// The longest time-out the command line takes, some 11.6 days: a run's time
// limit holds it in milliseconds as an int.
constexpr double LongestTimeoutSeconds = 1000000;
static_assert(LongestTimeoutSeconds * 1000 <= 0x7FFFFFFF);

struct JobOptions {
    std::string port;  // empty: COM1
    bool simulate = false;
    // Greater than 0, LongestTimeoutSeconds at the most; the window's answer limit too.
    double timeoutSeconds = AnswerLimitMilliseconds / 1000.0;
    bool quiet = false;
    // The program's symbols (--symbols), owned by the command line; null without.
    const SymbolTable* symbols = nullptr;
    // Where program and verify compute checksums on the board (--work-area,
    // or with --simulate the simulated board's free RAM by default); without
    // one they read every byte back.
    WorkArea workArea;
    bool workAreaByDefault = false;
};

struct Job {
    JobOptions options;
    ConsolePlatform platform;
    SimulatorProcess simulator;
    FlashTarget target;
    std::string device; // the port, named in every message about the target
    // What came back since the current wait began.
    int replyBytes;
    uint8_t firstBytes[2];
    uint8_t lastBytes[3];
    // The four bytes that came before lastBytes.
    uint8_t precedingBytes[4];
    // Stop sequences completed in all, and before the current wait began.
    int stopSequences;
    int stopSequencesBefore;
    // The first error code of a complete reply tail in what came back, 0 for none.
    uint8_t firstErrorCode;
    // The current wait is for the outcome of a flash sequence.
    bool awaitingOutcome;
    // The current wait is for the answer that brings the line in step.
    bool awaitingStep;
    // The outcome that ended the current wait, when one did.
    bool outcomeArrived;
    Outcome outcome;
    // A wait failed since the job began: the target fell silent or babbled,
    // the line went away or an interruption came.
    bool waitFailed = false;
    // The current wait goes on after an interruption.
    bool pastInterruption = false;
    // The status of the wake-up's reply tail: 0x01 while a program runs.
    uint8_t wakeUpStatus;
    // The page the page register was last written with, -1 before any write.
    int pageWritten = -1;
    ProgressMeter progress;
};

enum class WaitEnd : uint8_t {
    Complete, // the reply is in and the parser is back in Idle with nothing held
    Outcome,  // an outcome ended the wait: job.outcome says which
    // The job cannot go on: the target fell silent or babbled, or the line
    // went away (the message is out), or an interruption came
    // (interruptionSignal() says which; nothing more was sent).
    Failed,
};

// Catches interruptions, installs the console platform, opens the port
// (starting the simulated board first with --simulate), wakes the monitor
// and brings the line in step. Returns ExitSuccess, or the exit status after
// a message.
int startJob(Job& job);
// Closes the port and stops the simulated board, when there is one.
void endJob(Job& job);
// Starts a job with `options`, runs `body` on it when the target answered,
// and ends it; returns the exit status. A job that an interruption cut short
// says "interrupted" last and exits with the signal's status.
int withTarget(const JobOptions& options, const std::function<int(Job&)>& body);

// A wait that only the outcome of a flash sequence ends.
constexpr int UntilOutcome = 0x7FFFFFFF;

// Gives `command` (one of the window's commands, its values already in the
// target state), then waits until at least `minimumBytes` bytes came back,
// the parser is in Idle with nothing held, and the last three bytes were a
// reply tail. An outcome other than done ends the wait at once. `awaited`
// says what is due ("the register block"), for the time-out message. After
// an interruption nothing is sent: the wait fails at once.
WaitEnd runCommand(Job& job, const std::function<void(FlashTarget&)>& command, int minimumBytes,
                   const char* awaited);

// After an interruption: as runCommand, but the interruption no longer ends
// the wait (a second one ends the process at once), so that a sequence can
// put back what it changed on the board before the job ends.
WaitEnd runCommandPastInterruption(Job& job, const std::function<void(FlashTarget&)>& command, int minimumBytes,
                                   const char* awaited);

// The error code of the reply tail that ended the last wait, 0 when it was E0.
uint8_t replyErrorCode(const Job& job);
// True when a stop sequence ran to its end in the last wait.
bool stopSeen(const Job& job);

// "harnox: /dev/ttyS0: " and the text, on standard error.
void failOnTarget(const Job& job, const char* format, ...) __attribute__((format(printf, 2, 3)));
