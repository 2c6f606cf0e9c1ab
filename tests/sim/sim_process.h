#pragma once
// A harnox-sim process started from the build directory, and the terminal
// side of its pseudo-terminal opened raw, as a debugger would.

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class SimProcess {
public:
    // Starts harnox-sim with `arguments` and opens the device it prints.
    explicit SimProcess(const std::vector<std::string>& arguments = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& devicePath() const { return devicePath_; }
    int pid() const { return pid_; }
    bool started() const { return terminal_ >= 0; }

    void send(const Bytes& bytes);
    // Reads exactly `count` bytes, or fewer when none come for `timeoutMs`.
    Bytes receive(size_t count, int timeoutMs = 5000);
    // Sends a frame and reads a reply of `replyLength` bytes.
    Bytes exchange(const Bytes& frame, size_t replyLength);

    // The terminal side is opened exclusive, as Harnox opens its port.
    void closeTerminal();
    void openTerminal();
    bool terminalExclusive() const;
    // SIGTERM (or `signal`), then the exit status (-1 when it did not end
    // normally).
    int stop(int signal = SIGTERM);
    // SIGKILL: the board vanishes at once, as one whose cable is pulled.
    void killAtOnce();

private:
    int pid_ = -1;
    int terminal_ = -1;
    std::string devicePath_;
};

// The path of harnox-sim and of the demo image in the build directory.
std::string simBinaryPath();
std::string demoImagePath();
// Runs harnox-sim to its end with `arguments`; its exit status.
int runSimToEnd(const std::vector<std::string>& arguments);
// Runs harnox-sim with `arguments` that it is to refuse at once: its exit
// status and standard error. One that has not ended within the start's
// limit is killed, with the status -1.
struct SimRefusal {
    int status;
    std::string errors;
};
SimRefusal runSimToRefusal(const std::vector<std::string>& arguments);

// "E0 00 3E" for failure messages.
std::string hexText(const Bytes& bytes);
