#include "tests/windows/wine_window.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/cli/harnox_run.h"
#include "tests/windows/wine_programs.h"

extern char** environ;

namespace {
constexpr auto Poll = std::chrono::milliseconds(100);

bool pollUntil(int milliseconds, const auto& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(Poll);
    }
}

bool windowNamed(const std::string& name)
{
    return runProgram({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}).status == 0;
}

// The frame buffer as Xvfb keeps it in its -fbdir file: an XWD image.
struct Screen {
    std::string bytes;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bytesPerLine = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t pixelsAt = 0;
    bool mostSignificantFirst = false;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;

    uint32_t field(int index) const
    {
        uint32_t value = 0;
        for (int k = 0; k < 4; ++k) value = value << 8 | static_cast<uint8_t>(bytes[static_cast<size_t>(index * 4 + k)]);
        return value;
    }

    uint32_t pixel(uint32_t x, uint32_t y) const
    {
        const size_t at = pixelsAt + y * bytesPerLine + x * (bitsPerPixel / 8);
        uint32_t value = 0;
        for (uint32_t k = 0; k < bitsPerPixel / 8; ++k) {
            const uint32_t byte = static_cast<uint8_t>(bytes[at + k]);
            value = mostSignificantFirst ? value << 8 | byte : value | byte << (8 * k);
        }
        return value;
    }
};

Screen readScreen()
{
    Screen screen;
    std::ifstream file(std::getenv("HARNOX_SCREEN_FILE"), std::ios::binary);
    screen.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (screen.bytes.size() < 100) return screen;
    const uint32_t headerSize = screen.field(0);
    screen.width = screen.field(4);
    screen.height = screen.field(5);
    screen.mostSignificantFirst = screen.field(7) == 1;
    screen.bitsPerPixel = screen.field(11);
    screen.bytesPerLine = screen.field(12);
    screen.redMask = screen.field(14);
    screen.greenMask = screen.field(15);
    screen.blueMask = screen.field(16);
    const uint32_t colours = screen.field(19);
    screen.pixelsAt = headerSize + colours * 12;
    if (screen.bytes.size() < screen.pixelsAt + static_cast<size_t>(screen.bytesPerLine) * screen.height) {
        screen.height = 0;
    }
    return screen;
}
} // namespace

PixelRect windowPlace(const std::string& name)
{
    const HarnoxRun run = runProgram(
        {"xdotool", "search", "--onlyvisible", "--limit", "1", "--name", "^" + name + "$", "getwindowgeometry", "--shell"});
    PixelRect place;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        if (key == "X") place.left = value;
        if (key == "Y") place.top = value;
        if (key == "WIDTH") place.width = value;
        if (key == "HEIGHT") place.height = value;
    }
    return place;
}

WineWindow::WineWindow(const std::vector<std::string>& arguments, const std::string& folder)
{
    char path[] = "/tmp/harnox-window-err-XXXXXX";
    const int errorFd = ::mkstemp(path);
    errorPath_ = path;
    std::vector<std::string> commandLine{"wine", windowsBuildPath("harnox.exe")};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : commandLine) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (posix_spawnp(&pid_, "wine", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(errorFd);
}

WineWindow::~WineWindow()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::unlink(errorPath_.c_str());
}

bool WineWindow::waitForFocus()
{
    if (!waitForWindowNamed("Harnox")) return false;
    // The lower right corner of the client area is free of text and dialogs.
    const PixelRect place = windowPlace("Harnox");
    runProgram({"xdotool", "mousemove", std::to_string(place.left + place.width - 10),
                std::to_string(place.top + place.height - 10), "click", "1"});
    return true;
}

void WineWindow::keys(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        runProgram({"xdotool", "key", name});
        // Wine hands each key on through its own message queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
}

void WineWindow::type(const std::string& text) { runProgram({"xdotool", "type", "--delay", "50", text}); }

int WineWindow::waitForExit(int milliseconds)
{
    int status = -1;
    const bool ended = pollUntil(milliseconds, [&] {
        int raw = 0;
        if (::waitpid(pid_, &raw, WNOHANG) != pid_) return false;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return true;
    });
    if (ended) pid_ = -1;
    return ended ? status : -1;
}

std::string WineWindow::errorOutput() const
{
    std::ifstream file(errorPath_, std::ios::binary);
    return withLinuxLineEnds({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
}

bool waitForWindowNamed(const std::string& name, int milliseconds)
{
    return pollUntil(milliseconds, [&] { return windowNamed(name); });
}

bool waitForWindowGone(const std::string& name, int milliseconds)
{
    return pollUntil(milliseconds, [&] { return !windowNamed(name); });
}

std::vector<PixelRect> greenBands()
{
    const PixelRect place = windowPlace("Harnox");
    const Screen screen = readScreen();
    // The part of the window on the screen.
    const int left = std::max(place.left, 0);
    const int top = std::max(place.top, 0);
    const int right = std::min(static_cast<int>(screen.width), place.left + place.width);
    const int bottom = std::min(static_cast<int>(screen.height), place.top + place.height);
    return greenBandsIn({left, top, right - left, bottom - top}, [&screen](int x, int y) {
        const uint32_t p = screen.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        return (p & screen.redMask) == 0 && (p & screen.greenMask) == screen.greenMask && (p & screen.blueMask) == 0;
    });
}

std::vector<int> greenBandTops()
{
    std::vector<int> tops;
    for (const PixelRect& band : greenBands()) tops.push_back(band.top);
    return tops;
}

std::vector<int> waitForGreenBands(const std::vector<int>& offsets, int milliseconds)
{
    std::vector<int> tops;
    pollUntil(milliseconds, [&] {
        tops = greenBandTops();
        if (tops.size() != offsets.size()) return false;
        for (size_t i = 0; i < tops.size(); ++i) {
            if (tops[i] - tops[0] != offsets[i]) return false;
        }
        return true;
    });
    return tops;
}
