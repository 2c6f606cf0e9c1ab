// The wait on POSIX: one poll() over the descriptors.
#include "platform/event_wait.h"

#include <cerrno>
#include <poll.h>

int waitForHandles(const WaitHandle* handles, int count, int milliseconds)
{
    constexpr int MostHandles = 8;
    pollfd fds[MostHandles];
    const int n = count < MostHandles ? count : MostHandles;
    for (int i = 0; i < n; ++i) fds[i] = {static_cast<int>(handles[i]), POLLIN, 0};
    for (;;) {
        // poll() passes over a negative descriptor, so NoWaitHandle just waits.
        const int ready = ::poll(fds, static_cast<nfds_t>(n), milliseconds);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return -1;
        for (int i = 0; i < n; ++i) {
            if (fds[i].revents != 0) return i;
        }
        return -1;
    }
}
