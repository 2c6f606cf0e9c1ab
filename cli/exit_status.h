#pragma once
// What a job's exit status tells a script.

constexpr int ExitSuccess = 0;
// The target or the transfer failed: an error tail, a time-out, a difference
// found by verifying.
constexpr int ExitTargetFailed = 1;
// A usage error, a port that cannot be opened, or a file that cannot be read
// or is rejected.
constexpr int ExitUsage = 2;

// An interruption ended the job: 128 + the signal, as a shell reports a
// process that the signal ended (130 for SIGINT, 143 for SIGTERM).
constexpr int exitStatusOfInterruption(int signal) { return 128 + signal; }
