#include "tests/windows/wine_programs.h"

#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
} // namespace

std::string windowsBuildPath(const std::string& relative)
{
    return environment("HARNOX_WINDOWS_BUILD_DIR") + "/" + relative;
}

std::string withLinuxLineEnds(std::string text)
{
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
    return text;
}

HarnoxRun runOnWine(const std::vector<std::string>& arguments, const std::string& folder)
{
    std::vector<std::string> commandLine{"wine", windowsBuildPath("harnox.exe")};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    HarnoxRun run = runProgram(commandLine, folder);
    run.out = withLinuxLineEnds(run.out);
    run.err = withLinuxLineEnds(run.err);
    return run;
}

void pointComNineAt(const std::string& device)
{
    const std::filesystem::path link = environment("HARNOX_WINE_COM9");
    std::filesystem::remove(link);
    std::filesystem::create_symlink(device, link);
}

ComOneWithoutDevice::ComOneWithoutDevice() : socket_(::socket(AF_UNIX, SOCK_STREAM, 0))
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", environment("HARNOX_WINE_COM1").c_str());
    ::unlink(address.sun_path);
    ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

ComOneWithoutDevice::~ComOneWithoutDevice()
{
    ::close(socket_);
    ::unlink(environment("HARNOX_WINE_COM1").c_str());
}

namespace {
const std::string DesktopKey = "HKCU\\Control Panel\\Desktop";

void setLogPixels(const std::string& value)
{
    runProgram({"wine", "reg", "add", DesktopKey, "/v", "LogPixels", "/t", "REG_DWORD", "/d", value, "/f"});
}
} // namespace

ScreenDpi::ScreenDpi(int dpi)
{
    // "    LogPixels    REG_DWORD    0x90"
    const std::string shown = runProgram({"wine", "reg", "query", DesktopKey, "/v", "LogPixels"}).out;
    const size_t at = shown.find("REG_DWORD");
    if (at != std::string::npos) {
        std::istringstream words(shown.substr(at + 9));
        words >> found_;
    }
    setLogPixels(std::to_string(dpi));
}

ScreenDpi::~ScreenDpi()
{
    if (found_.empty()) {
        runProgram({"wine", "reg", "delete", DesktopKey, "/v", "LogPixels", "/f"});
    } else {
        setLogPixels(std::to_string(std::stoul(found_, nullptr, 0)));
    }
}

WineSimulator::WineSimulator()
{
    char path[] = "/tmp/harnox-wine-sim-XXXXXX";
    const int outputFd = ::mkstemp(path);
    outputPath_ = path;
    std::string wine = "wine";
    std::string program = windowsBuildPath("harnox-sim.exe");
    char* argv[] = {wine.data(), program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "wine", &actions, nullptr, argv, environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(outputFd);
    for (int look = 0; look < 200 && pid_ > 0; ++look) {
        std::ifstream output(outputPath_);
        std::string line;
        // A whole first line: its line end is there.
        if (std::getline(output, line) && !output.eof()) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            pipeName_ = line;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

WineSimulator::~WineSimulator()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::unlink(outputPath_.c_str());
}
