#pragma once
// One command-line job on the target: the serial link opened on a device (or
// on a simulated board), the monitor woken up, then waits that drive the
// reply parser pass after pass until the reply that is due is complete, an
// outcome ends it, or the target falls silent.

#include <cstdint>
#include <functional>
#include <string>

#include "cli/console_platform.h"
#include "cli/progress_meter.h"
#include "flash/flash_target.h"
#include "platform/simulator_process.h"

struct JobOptions {
    std::string port;  // empty: COM1
    bool simulate = false;
    double timeoutSeconds = 5.0;
    bool quiet = false;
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
    // Stop sequences completed in all, and before the current wait began.
    int stopSequences;
    int stopSequencesBefore;
    // The first error code of a complete reply tail in what came back, 0 for none.
    uint8_t firstErrorCode;
    // The current wait is for the outcome of a flash sequence.
    bool awaitingOutcome;
    // The outcome that ended the current wait, when one did.
    bool outcomeArrived;
    Outcome outcome;
    // The status of the wake-up's reply tail: 0x01 while a program runs.
    uint8_t wakeUpStatus;
    // The page an erase was last said to be at, 0 before the first.
    uint8_t pageNamed;
    // Called once a pass while a wait runs, for progress; may be null.
    void (*onPass)(Job& job);
    ProgressMeter progress;
};

enum class WaitEnd : uint8_t {
    Complete, // the reply is in and the parser is back in Idle with nothing held
    Outcome,  // an outcome ended the wait: job.outcome says which
    TimedOut, // the target sent nothing for the time-out; the message is out
};

// Installs the console platform, opens the port (starting the simulated
// board first with --simulate) and wakes the monitor. Returns ExitSuccess, or
// the exit status after a message.
int startJob(Job& job);
// Stops the simulated board, when there is one.
void endJob(Job& job);
// Starts a job with `options`, runs `body` on it when the target answered,
// and ends it; returns the exit status.
int withTarget(const JobOptions& options, const std::function<int(Job&)>& body);

// A wait that only the outcome of a flash sequence ends.
constexpr int UntilOutcome = 0x7FFFFFFF;

// Gives `command` (one of the window's commands, its values already in the
// target state), then waits until at least `minimumBytes` bytes came back,
// the parser is in Idle with nothing held, and the last three bytes were a
// reply tail. An outcome other than done ends the wait at once. `awaited`
// says what is due ("the register block"), for the time-out message.
WaitEnd runCommand(Job& job, const std::function<void(FlashTarget&)>& command, int minimumBytes,
                   const char* awaited);

// The error code of the reply tail that ended the last wait, 0 when it was E0.
uint8_t replyErrorCode(const Job& job);
// True when a stop sequence ran to its end in the last wait.
bool stopSeen(const Job& job);

// "harnox: /dev/ttyS0: " and the text, on standard error.
void failOnTarget(const Job& job, const char* format, ...) __attribute__((format(printf, 2, 3)));
