// Interruptions on POSIX: the signal handler notes the signal and writes one
// byte into a self-pipe, whose read end the waits poll.
#include "platform/interruption.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <fcntl.h>
#include <unistd.h>

namespace {
volatile sig_atomic_t caught = 0;
int wakePipe[2] = {-1, -1};

void onSignal(int signal)
{
    if (caught != 0) {
        // The second one: end at once, as the signal would have.
        struct sigaction byDefault{};
        byDefault.sa_handler = SIG_DFL;
        ::sigaction(signal, &byDefault, nullptr);
        ::raise(signal);
        return;
    }
    const int savedErrno = errno;
    caught = signal;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}
} // namespace

void catchInterruptions()
{
    if (wakePipe[0] >= 0) return;
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action{};
    action.sa_handler = onSignal;
    // Calls into files and the line go on; the waits see the pipe.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored when we started (nohup, a background job) stays ignored.
        struct sigaction before{};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

int interruptionSignal() { return caught; }

WaitHandle interruptionWaitHandle() { return wakePipe[0]; }
