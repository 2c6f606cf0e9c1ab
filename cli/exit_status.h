#pragma once
// What a job's exit status tells a script.

constexpr int ExitSuccess = 0;
// The target or the transfer failed: an error tail, a time-out, a difference
// found by verifying.
constexpr int ExitTargetFailed = 1;
// A usage error, a port that cannot be opened, or a file that cannot be read
// or is rejected.
constexpr int ExitUsage = 2;
