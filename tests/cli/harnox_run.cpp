#include "tests/cli/harnox_run.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace {
constexpr int QuietLimitMs = 60000;

// Reads every descriptor to its end.
void collect(const std::vector<int>& fds, const std::vector<std::string*>& texts)
{
    std::vector<pollfd> open;
    for (int fd : fds) open.push_back({fd, POLLIN, 0});
    size_t live = open.size();
    while (live > 0 && ::poll(open.data(), open.size(), QuietLimitMs) > 0) {
        for (size_t i = 0; i < open.size(); ++i) {
            if (open[i].fd < 0 || open[i].revents == 0) continue;
            char chunk[4096];
            const ssize_t n = ::read(open[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                texts[i]->append(chunk, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            ::close(open[i].fd);
            open[i].fd = -1;
            --live;
        }
    }
    for (const pollfd& p : open) {
        if (p.fd >= 0) ::close(p.fd);
    }
}

// Starts the program with its standard output on a pipe (its read end in
// `outFd`) and its standard error on `errorWriteFd`; the pid, or -1.
pid_t startProgram(const std::vector<std::string>& commandLine, const std::string& folder, int errorWriteFd,
                   int errorReadFd, char** environment, int& outFd)
{
    const std::string& path = commandLine.front();
    std::vector<char*> argv;
    for (const std::string& a : commandLine) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(errorWriteFd);
        ::close(errorReadFd);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorWriteFd, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, errorReadFd);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(errorWriteFd);
    if (spawned != 0) {
        ::close(out[0]);
        ::close(errorReadFd);
        return -1;
    }
    outFd = out[0];
    return pid;
}

// Waits for the end of `pid`: its exit status (-1 when it did not exit
// normally) and the processor time it used.
int waitForEnd(pid_t pid, double& cpuSeconds)
{
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

HarnoxRun spawnProgram(const std::vector<std::string>& commandLine, const std::string& folder, int errorWriteFd,
                       int errorReadFd, char** environment = environ)
{
    HarnoxRun run{-1, "", ""};
    int outFd = -1;
    const pid_t pid = startProgram(commandLine, folder, errorWriteFd, errorReadFd, environment, outFd);
    if (pid < 0) return run;
    collect({outFd, errorReadFd}, {&run.out, &run.err});
    double cpuSeconds = 0;
    run.status = waitForEnd(pid, cpuSeconds);
    return run;
}

std::vector<std::string> harnoxCommandLine(const std::vector<std::string>& arguments)
{
    std::vector<std::string> commandLine{buildPath("harnox")};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    return commandLine;
}
} // namespace

std::string buildPath(const std::string& relative)
{
    const char* dir = std::getenv("HARNOX_BUILD_DIR");
    return std::string(dir != nullptr ? dir : ".") + "/" + relative;
}

HarnoxRun runProgram(const std::vector<std::string>& commandLine, const std::string& folder)
{
    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) return {-1, "", ""};
    return spawnProgram(commandLine, folder, err[1], err[0]);
}

HarnoxRun runHarnox(const std::vector<std::string>& arguments, const std::string& folder)
{
    return runProgram(harnoxCommandLine(arguments), folder);
}

HarnoxRun runHarnoxWithoutDisplay(const std::vector<std::string>& arguments)
{
    std::vector<std::string> kept;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM") kept.push_back(variable);
    }
    std::vector<char*> environment;
    for (std::string& variable : kept) environment.push_back(variable.data());
    environment.push_back(nullptr);
    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) return {-1, "", ""};
    return spawnProgram(harnoxCommandLine(arguments), "", err[1], err[0], environment.data());
}

HarnoxRun runHarnoxOnTerminal(const std::vector<std::string>& arguments)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {-1, "", ""};
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The terminal's end reads EIO once the program closed it: the end of its output.
    return spawnProgram(harnoxCommandLine(arguments), "", terminal, master);
}

RunningHarnox::RunningHarnox(const std::vector<std::string>& arguments, const std::string& folder)
{
    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) return;
    err_ = err[0];
    pid_ = startProgram(harnoxCommandLine(arguments), folder, err[1], err[0], environ, out_);
    if (pid_ < 0) err_ = -1;
}

RunningHarnox::~RunningHarnox()
{
    if (pid_ < 0) return;
    ::kill(pid_, SIGKILL);
    finish();
}

bool RunningHarnox::waitFor(const std::string& text)
{
    while (run_.out.find(text) == std::string::npos && run_.err.find(text) == std::string::npos) {
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (::poll(fds, 2, QuietLimitMs) <= 0) return false;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents == 0) continue;
            char chunk[4096];
            const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
            if (n == 0 || (n < 0 && errno != EINTR)) return false;
            if (n > 0) (i == 0 ? run_.out : run_.err).append(chunk, static_cast<size_t>(n));
        }
    }
    return true;
}

void RunningHarnox::signal(int number) { ::kill(pid_, number); }

HarnoxRun RunningHarnox::finish()
{
    if (pid_ < 0) return run_;
    collect({out_, err_}, {&run_.out, &run_.err});
    run_.status = waitForEnd(pid_, cpuSeconds);
    pid_ = -1;
    return run_;
}
