#include "tests/sim/sim_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace {
constexpr int StartTimeoutMs = 10000;

std::string buildDir()
{
    const char* dir = std::getenv("HARNOX_BUILD_DIR");
    return dir != nullptr ? dir : ".";
}

int spawnSim(const std::vector<std::string>& arguments, posix_spawn_file_actions_t* actions)
{
    const std::string path = simBinaryPath();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), actions, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int waitForExit(int pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first line the process writes on the pipe.
std::string readFirstLine(int fd)
{
    std::string line;
    char c = 0;
    pollfd watched{fd, POLLIN, 0};
    while (poll(&watched, 1, StartTimeoutMs) > 0 && read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}
} // namespace

std::string simBinaryPath() { return buildDir() + "/harnox-sim"; }
std::string demoImagePath() { return buildDir() + "/demo/ETHERNET.s19"; }

int runSimToEnd(const std::vector<std::string>& arguments)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int pid = spawnSim(arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid < 0 ? -1 : waitForExit(pid);
}

SimRefusal runSimToRefusal(const std::vector<std::string>& arguments)
{
    int errors[2];
    if (pipe(errors) != 0) return {-1, "no pipe"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errors[0]);
    const int pid = spawnSim(arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(errors[1]);
    SimRefusal refusal{-1, ""};
    // Its standard error ends when it does.
    pollfd watched{errors[0], POLLIN, 0};
    bool ended = false;
    char chunk[256];
    while (pid >= 0 && !ended && poll(&watched, 1, StartTimeoutMs) > 0) {
        const ssize_t n = read(errors[0], chunk, sizeof chunk);
        if (n > 0) refusal.errors.append(chunk, static_cast<size_t>(n));
        ended = n == 0;
    }
    close(errors[0]);
    if (pid < 0) return refusal;
    // Killed, it did not end normally: -1.
    if (!ended) kill(pid, SIGKILL);
    refusal.status = waitForExit(pid);
    return refusal;
}

SimProcess::SimProcess(const std::vector<std::string>& arguments)
{
    int output[2];
    if (pipe(output) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_ = spawnSim(arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (pid_ >= 0) devicePath_ = readFirstLine(output[0]);
    close(output[0]);
    if (!devicePath_.empty()) openTerminal();
}

// A board that does not end cleanly at SIGTERM (a sanitizer's report, a
// crash) fails the test that used it.
SimProcess::~SimProcess()
{
    if (pid_ < 0) return;
    const int status = stop();
    if (status != 0) ADD_FAILURE() << "harnox-sim ended with status " << status;
}

void SimProcess::openTerminal()
{
    terminal_ = open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ < 0) return;
    // Locked and exclusive, as Harnox takes its serial port.
    flock(terminal_, LOCK_EX | LOCK_NB);
    ioctl(terminal_, TIOCEXCL);
    termios settings{};
    tcgetattr(terminal_, &settings);
    cfmakeraw(&settings);
    tcsetattr(terminal_, TCSANOW, &settings);
}

bool SimProcess::terminalExclusive() const
{
    int exclusive = 0;
    return ioctl(terminal_, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

// The exclusive mode goes with the descriptor, as Harnox gives it up.
void SimProcess::closeTerminal()
{
    if (terminal_ >= 0) {
        ioctl(terminal_, TIOCNXCL);
        close(terminal_);
    }
    terminal_ = -1;
}

void SimProcess::send(const Bytes& bytes)
{
    size_t written = 0;
    while (terminal_ >= 0 && written < bytes.size()) {
        const ssize_t n = write(terminal_, bytes.data() + written, bytes.size() - written);
        if (n <= 0 && errno != EINTR) return;
        if (n > 0) written += static_cast<size_t>(n);
    }
}

Bytes SimProcess::receive(size_t count, int timeoutMs)
{
    Bytes bytes;
    pollfd watched{terminal_, POLLIN, 0};
    while (terminal_ >= 0 && bytes.size() < count && poll(&watched, 1, timeoutMs) > 0) {
        uint8_t chunk[512];
        const size_t wanted = count - bytes.size() < sizeof chunk ? count - bytes.size() : sizeof chunk;
        const ssize_t n = read(terminal_, chunk, wanted);
        if (n <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

Bytes SimProcess::exchange(const Bytes& frame, size_t replyLength)
{
    send(frame);
    return receive(replyLength);
}

int SimProcess::stop(int signal)
{
    closeTerminal();
    if (pid_ < 0) return -1;
    kill(pid_, signal);
    const int status = waitForExit(pid_);
    pid_ = -1;
    return status;
}

void SimProcess::killAtOnce()
{
    closeTerminal();
    if (pid_ < 0) return;
    kill(pid_, SIGKILL);
    waitForExit(pid_);
    pid_ = -1;
}

std::string hexText(const Bytes& bytes)
{
    std::string text;
    for (const uint8_t byte : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        text += digits;
    }
    if (!text.empty()) text.pop_back();
    return text;
}
