// Interruptions on Windows: the console's control handler, which the system
// runs on a thread of its own, notes the event under the meaning of the POSIX
// signal (Ctrl-C and Ctrl-Break as SIGINT; the console closed, a logoff or a
// shutdown as SIGTERM) and sets a manual-reset event that the waits wait on.
#include "platform/interruption.h"

#include <atomic>
#include <csignal>
#include <windows.h>

namespace {
std::atomic<int> caught{0};
HANDLE wakeEvent = nullptr;

// The system ends the process a few seconds after a close event however
// long the handler takes; the main thread's exit ends this wait sooner.
constexpr DWORD CleanUpMilliseconds = 4000;

BOOL WINAPI onConsoleEvent(DWORD event)
{
    const bool closing = event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
    int expected = 0;
    if (!caught.compare_exchange_strong(expected, closing ? SIGTERM : SIGINT)) {
        // The second one: end at once, with the status of the first.
        if (!closing) ExitProcess(static_cast<UINT>(128 + expected));
    }
    SetEvent(wakeEvent);
    // Returning from a close event ends the process: the main thread gets
    // the time to drop what the job holds and to exit by itself.
    if (closing) Sleep(CleanUpMilliseconds);
    return TRUE;
}
} // namespace

void catchInterruptions()
{
    if (wakeEvent != nullptr) return;
    wakeEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (wakeEvent == nullptr) return;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

int interruptionSignal() { return caught.load(); }

WaitHandle interruptionWaitHandle()
{
    return wakeEvent != nullptr ? reinterpret_cast<WaitHandle>(wakeEvent) : NoWaitHandle;
}
