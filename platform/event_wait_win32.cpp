// The wait on Windows: one WaitForMultipleObjects over the events.
#include "platform/event_wait.h"

#include <windows.h>

int waitForHandles(const WaitHandle* handles, int count, int milliseconds)
{
    constexpr int MostHandles = 8;
    HANDLE events[MostHandles];
    int indexOf[MostHandles];
    int n = 0;
    for (int i = 0; i < count && n < MostHandles; ++i) {
        if (handles[i] == NoWaitHandle) continue;
        events[n] = reinterpret_cast<HANDLE>(handles[i]);
        indexOf[n++] = i;
    }
    const DWORD wait = milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds);
    // Nothing to wait on: the time passes all the same.
    if (n == 0) {
        Sleep(wait);
        return -1;
    }
    const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(n), events, FALSE, wait);
    if (result >= WAIT_OBJECT_0 && result < WAIT_OBJECT_0 + static_cast<DWORD>(n)) return indexOf[result - WAIT_OBJECT_0];
    return -1;
}
