#pragma once
// SIGINT, SIGTERM and SIGHUP (on Windows the console's Ctrl-C, Ctrl-Break and
// close events) turned into a request that the waits see: the handler only
// marks it and wakes the wait. A second one ends the process at once.
// One backend file per operating system.

#include "platform/event_wait.h"

// Installs the handlers; called once, before the first wait of a job.
void catchInterruptions();
// The signal that asked us to stop (SIGINT, SIGTERM, SIGHUP), 0 while none did.
int interruptionSignal();
// Ready once an interruption came, for waitForHandles; NoWaitHandle before
// catchInterruptions.
WaitHandle interruptionWaitHandle();
