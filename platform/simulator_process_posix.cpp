#include "platform/simulator_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <unistd.h>
#include <vector>

#include "platform/files.h"

struct SimulatorChild {
    pid_t pid;
    int outputFd; // its standard output, held open so that it may go on printing
};

namespace {
constexpr const char* SimulatorProgram = "harnox-sim";

bool isExecutable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// Beside the running program (the build folder, or PREFIX/bin for harnox),
// then in PREFIX/bin from the window's PREFIX/libexec/harnox/, then on PATH.
// Empty when it is in none of them.
std::string simulatorPath()
{
    const std::string folder = programFolder();
    for (const std::string& place : {folder + "/" + SimulatorProgram, folder + "/../../bin/" + SimulatorProgram}) {
        if (isExecutable(place)) return place;
    }
    const char* searchPath = std::getenv("PATH");
    std::string folders = searchPath != nullptr ? searchPath : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string place = (end > start ? folders.substr(start, end - start) : ".") + "/" + SimulatorProgram;
        if (isExecutable(place)) return place;
        start = end + 1;
    }
    return "";
}

// The first line the board prints, within a few seconds.
bool readFirstLine(int fd, std::string& line)
{
    char c;
    while (line.size() < 256) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 5000) <= 0) return false;
        if (::read(fd, &c, 1) != 1) return false;
        if (c == '\n') return !line.empty();
        line += c;
    }
    return false;
}
} // namespace

bool startSimulator(SimulatorProcess& simulator, const char* const* extraArguments, std::string& error)
{
    const std::string path = simulatorPath();
    if (path.empty()) {
        error = std::string(SimulatorProgram) + " is neither beside " + programFolder() +
                ", nor in the installed bin/ folder, nor on PATH";
        return false;
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const char* const* a = extraArguments; a != nullptr && *a != nullptr; ++a) {
        argv.push_back(const_cast<char*>(*a));
    }
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::strerror(errno);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
#ifdef __linux__
        // The board ends with us, however we end.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
        // A process group of its own: the terminal's Ctrl-C reaches us
        // alone, and we stop the board once the job has ended.
        ::setpgid(0, 0);
        ::close(pipeFds[0]);
        // Our standard output may have been closed, so that the pipe got its number.
        if (pipeFds[1] != STDOUT_FILENO) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[1]);
        }
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    simulator.child = new SimulatorChild{pid, pipeFds[0]};
    std::string line;
    const bool started = readFirstLine(pipeFds[0], line);
    if (!started) {
        error = path + " did not start";
        stopSimulator(simulator);
        return false;
    }
    simulator.devicePath = line;
    return true;
}

void stopSimulator(SimulatorProcess& simulator)
{
    if (simulator.child == nullptr) return;
    ::kill(simulator.child->pid, SIGTERM);
    while (::waitpid(simulator.child->pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    ::close(simulator.child->outputFd);
    delete simulator.child;
    simulator.child = nullptr;
}
