// harnox-bench: programs a 48 KiB image into an erased `harnox-sim --paced`,
// once through the command line and once through the window's main loop, and
// prints the efficiency of each: the least time the transfer can take (every
// byte on the line, both ways, at 11,520 bytes a second, plus the board's own
// programming time) divided by the time it took. Then the time from a single
// step to the repainted registers.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

#include <memory>

#include "app/main_loop.h"
#include "app/main_window_proc.h"
#include "app/outcome_notices.h"
#include "cli/console_platform.h"
#include "cli/progress_meter.h"
#include "flash/flash_target.h"
#include "flash/programming.h"
#include "flash/srecord_loader.h"
#include "link/frames.h"
#include "link/serial_link.h"
#include "platform/simulator_process.h"
#include "resources/resource_ids.h"

namespace {
constexpr double LineBytesPerSecond = 11520.0; // 115,200 baud, 8N1
constexpr double WordProgramSeconds = 30e-6;   // a real part's time for one 16-bit word
constexpr int TailBytes = 3;
// 48 KiB below the monitor: 2 KiB of RAM, then pages 3E, 3C and 3F up to F7FF.
constexpr unsigned ImageStart = 0x3800;
constexpr unsigned ImageBytes = 48 * 1024;
constexpr long FlashStart = 0x4000;
constexpr int RecordBytes = 32;

std::string ownFolder()
{
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return ".";
    const std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/'));
}

// S1 records of 32 bytes over the image, CR LF ended, with changing bytes.
bool writeImage(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    uint32_t seed = 12345;
    for (unsigned address = ImageStart; address < ImageStart + ImageBytes; address += RecordBytes) {
        unsigned sum = RecordBytes + 3 + (address >> 8) + (address & 0xFF);
        std::fprintf(file, "S1%02X%04X", RecordBytes + 3, address);
        for (int i = 0; i < RecordBytes; ++i) {
            seed = seed * 1103515245u + 12345u;
            const unsigned byte = (seed >> 16) & 0xFF;
            sum += byte;
            std::fprintf(file, "%02X", byte);
        }
        std::fprintf(file, "%02X\r\n", ~sum & 0xFF);
    }
    std::fprintf(file, "S9030000FC\r\n");
    return std::fclose(file) == 0;
}

// The least time of programming the loaded image: the walk's frames, run
// without a link, each with its reply tail, and the words the board programs.
double leastProgrammingSeconds(FlashTarget& target)
{
    const FlashImage& image = target.flashImage;
    const uint8_t* block = target.frames.WriteBlockFrame;
    long lineBytes = 0;
    double programSeconds = 0;
    for (uint8_t page = 0; sendNextProgrammingFrame(target) != 0; page = image.programmingPage) {
        if (image.programmingPage != page) {
            lineBytes += sizeof target.frames.PageSelectFrame + TailBytes;
            continue;
        }
        const long address = block[1] << 8 | block[2];
        const long blockBytes = block[3] + 1;
        lineBytes += 4 + blockBytes + TailBytes;
        const long end = address + blockBytes;
        const long flashBytes = end <= FlashStart ? 0 : address >= FlashStart ? blockBytes : end - FlashStart;
        programSeconds += static_cast<double>((flashBytes + 1) / 2) * WordProgramSeconds;
    }
    return static_cast<double>(lineBytes) / LineBytesPerSecond + programSeconds;
}

// Runs `harnox ARGUMENTS... --quiet --port DEVICE` to its end; its time, or
// -1 when it failed.
double timeCommandLine(const std::string& harnox, const std::string& device, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), harnox);
    arguments.insert(arguments.end(), {"--quiet", "--port", device});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const double start = steadySeconds();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::execv(harnox.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = steadySeconds() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "harnox-bench: harnox %s failed (status %d)\n", arguments[1].c_str(), status);
        return -1;
    }
    return seconds;
}

// The window's main loop with one message waiting at a time, its procedure,
// and the repaints and notices it asks for counted.
class BenchPlatform final : public ConsolePlatform {
public:
    bool pending = false;
    Message message{};
    int repaints = 0;
    int noticeId = 0;
    void post(Message m)
    {
        message = m;
        pending = true;
    }
    bool createMainWindow(const char*, const char*, WindowProcedure windowProcedure) override
    {
        procedure = std::move(windowProcedure);
        return true;
    }
    bool peekMessage() override { return pending; }
    Message takeMessage() override
    {
        pending = false;
        return message;
    }
    int dispatchMessage(const Message& m) override { return procedure(m); }
    void repaintMainWindow() override { ++repaints; }
    int runDialog(int dialogId, DialogProcedure, const char*) override
    {
        noticeId = dialogId;
        return DialogOk;
    }

private:
    WindowProcedure procedure;
};

// Passes until the line has been quiet for `quietSeconds`.
void passUntilQuiet(FlashTarget& target, double quietSeconds)
{
    double last = steadySeconds();
    while (steadySeconds() - last < quietSeconds) {
        if (serialWaitReadable(target.serialLink, 0)) last = steadySeconds();
        runMainLoopPass(target);
    }
}

struct WindowFigures {
    double programSeconds;
    double stepSeconds;
};

bool runWindowLoop(const std::string& device, const std::string& image, WindowFigures& figures)
{
    BenchPlatform platform;
    installPlatform(&platform);
    const auto window = std::make_unique<FlashTarget>();
    FlashTarget& target = *window;
    target.outcomeReceiver = [&target](const Outcome& outcome) { showOutcome(target, outcome); };
    platform.createMainWindow("Harnox", "HARNOX",
                              [&target](const Message& message) { return mainWindowProc(target, message); });
    target.serialLink = openSerialLinkAt(device.c_str());
    if (target.serialLink == InvalidSerialLink) return false;
    sendFrame(target, WakeUpByte);
    passUntilQuiet(target, 0.3);

    target.programFileName = image.c_str();
    const double start = steadySeconds();
    platform.post({MessageKind::Command, static_cast<uint32_t>(CommandProgram)});
    while (platform.noticeId == 0 && steadySeconds() - start < 120) runMainLoopPass(target);
    figures.programSeconds = steadySeconds() - start;
    if (platform.noticeId != DialogDownloadDone) return false;
    passUntilQuiet(target, 0.2);

    const int repaints = platform.repaints;
    const double stepStart = steadySeconds();
    platform.post({MessageKind::KeyDown, VirtualKeyF11});
    while (platform.repaints == repaints && steadySeconds() - stepStart < 10) runMainLoopPass(target);
    figures.stepSeconds = steadySeconds() - stepStart;
    closeSerialLink(target.serialLink);
    target.serialLink = InvalidSerialLink;
    return platform.repaints > repaints;
}

bool startPacedBoard(SimulatorProcess& board)
{
    const char* const arguments[] = {"--paced", nullptr};
    std::string error;
    if (startSimulator(board, arguments, error)) return true;
    std::fprintf(stderr, "harnox-bench: %s\n", error.c_str());
    return false;
}
} // namespace

int main()
{
    const std::string folder = ownFolder();
    char scratch[] = "/tmp/harnox-bench-XXXXXX";
    if (::mkdtemp(scratch) == nullptr) return 1;
    const std::string image = std::string(scratch) + "/bench.s19";
    SRecordError error{};
    // A target without a link, for walking the image's frames.
    const auto walk = std::make_unique<FlashTarget>();
    if (!writeImage(image) || !loadSRecords(image.c_str(), walk->flashImage, error)) {
        std::fprintf(stderr, "harnox-bench: cannot write the image %s\n", image.c_str());
        return 1;
    }
    const double least = leastProgrammingSeconds(*walk);
    std::printf("image: %u bytes at %04X-%04X; least time to program: %.3f s\n", ImageBytes, ImageStart,
                ImageStart + ImageBytes - 1, least);

    SimulatorProcess board;
    if (!startPacedBoard(board)) return 1;
    const std::string harnox = folder + "/harnox";
    const double cliSeconds =
        timeCommandLine(harnox, board.devicePath, {"program", image, "--no-erase", "--no-verify"});
    const double cliStepSeconds = timeCommandLine(harnox, board.devicePath, {"step"});
    stopSimulator(board);
    if (cliSeconds < 0 || cliStepSeconds < 0) return 1;
    std::printf("command line:     %.3f s, efficiency %.3f\n", cliSeconds, least / cliSeconds);

    if (!startPacedBoard(board)) return 1;
    WindowFigures window{};
    const bool windowDone = runWindowLoop(board.devicePath, image, window);
    stopSimulator(board);
    if (!windowDone) {
        std::fprintf(stderr, "harnox-bench: the window's main loop did not finish programming\n");
        return 1;
    }
    std::printf("window main loop: %.3f s, efficiency %.3f\n", window.programSeconds,
                least / window.programSeconds);
    std::printf("single step to repainted registers: %.1f ms in the window's main loop; "
                "%.1f ms for the whole `harnox step` (start, wake-up, step, registers)\n",
                window.stepSeconds * 1000, cliStepSeconds * 1000);
    ::unlink(image.c_str());
    ::rmdir(scratch);
    return 0;
}
