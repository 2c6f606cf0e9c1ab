// Interruptions on POSIX: the signal handler notes the signal and writes one
// byte into a self-pipe, whose read end the waits poll.
#include "platform/interruption.h"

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
        std::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    caught = signal;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
}
} // namespace

void catchInterruptions()
{
    if (wakePipe[0] >= 0) return;
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action{};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int interruptionSignal() { return caught; }

WaitHandle interruptionWaitHandle() { return wakePipe[0]; }
