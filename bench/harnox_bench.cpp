// harnox-bench: the efficiency of Harnox's jobs on `harnox-sim --paced`: the
// least time a job's frames allow (every byte on the line, both ways, at
// 11,520 bytes a second, plus the board's own erase and programming time)
// divided by the time the job took, measured in the same run; the longest
// time the window's loop goes without taking a message while a job runs; the
// time from a single step to the repainted registers; the share of one
// CPU the window's loop takes, connected and left alone; and `program` and
// `verify` by the board's checksums against today's full job. Exits 1 when a
// figure falls short of its goal.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QTimer>

#include "app/main_loop.h"
#include "app/main_window_proc.h"
#include "app/outcome_notices.h"
#include "cli/console_platform.h"
#include "cli/progress_meter.h"
#include "flash/flash_pages.h"
#include "flash/flash_target.h"
#include "flash/monitor_upload.h"
#include "flash/programming.h"
#include "flash/srecord_loader.h"
#include "link/frames.h"
#include "link/serial_link.h"
#include "platform/files.h"
#include "platform/qt/qt_platform.h"
#include "platform/simulator_process.h"
#include "resources/resource_ids.h"
#include "sim/host/adapter_latency.h"

namespace {
constexpr double LineBytesPerSecond = 11520.0; // 115,200 baud, 8N1
constexpr double WordProgramSeconds = 30e-6;   // a real part's time for one 16-bit word
constexpr double PageEraseSeconds = 0.3;
constexpr long TailBytes = 3;
constexpr long BlockBytes = 100;
constexpr long RegisterReplyBytes = 11 + TailBytes;
constexpr long ByteReplyBytes = 1 + TailBytes;
constexpr long ReadByteFrameBytes = 3;
constexpr long FlashStart = 0x4000;
constexpr int RecordBytes = 32;

constexpr double EfficiencyGoal = 0.95;
// Reading and verifying: nothing but reads, each sent as the last reply is in.
constexpr double ReadEfficiencyGoal = 0.98;
constexpr double LongestPassGoalSeconds = 0.005;
// The window's loop connected to a board and left alone: at most this share of one CPU.
constexpr double IdleSeconds = 10;
constexpr double IdleCpuGoal = 0.01;

struct Image {
    unsigned start;
    unsigned bytes;
};
// 48 KiB below the monitor: 2 KiB of RAM, then pages 3E, 3C and 3F up to F7FF.
constexpr Image ProgrammingImage{0x3800, 48 * 1024};
// The program pages below the monitor, 46 KiB.
constexpr Image FlashImageBytes{0x4000, 46 * 1024};
// The parameter block's page, 16 KiB in banked S2 records, beside the 46 KiB:
// 62 KiB in all four pages.
constexpr unsigned ParameterBlockRecords = 0x3D8000;
constexpr unsigned FlashPageBytes = 0x4000;
// The pages `harnox read` reads whole: all four, page 3F up to the monitor.
constexpr long ReadPageBytes[] = {0x4000, 0x4000, 0x4000, 0x3800};
constexpr unsigned DumpStart = 0x4000;
constexpr long DumpBytes = 16384;

// `program` and `verify` with a work area, by the board's checksums: at most
// these shares of today's full job of the same image (erase, programming,
// read-back), or these times.
constexpr const char* WorkAreaArgument = "3000";
constexpr double ErasedFlashShare = 0.55;
constexpr double OtherProgramShare = 0.65;
constexpr double OneByteChangedShare = 0.25;
constexpr double UnchangedGoalSeconds = 0.5;
constexpr double ChecksumVerifyGoalSeconds = 0.4;
constexpr int ChecksumAdapterLatency = 16;
constexpr double ChecksumAdapterGoalSeconds = 9.0;
// The byte the one-byte image changes: in page 3C.
constexpr unsigned ChangedByte = 0x9ABC;
constexpr uint32_t OtherProgramSeed = 54321;

// The adapters timed: the common kind's default latency timer, and the 1 ms
// that low latency asks of its driver.
constexpr int AdapterLatencies[] = {16, 1};
constexpr int Steps = 20;
// A loop at the reset vector's 4000 for `step`: the bytes of each instruction.
const std::vector<std::vector<uint8_t>> LoopCode = {
    {0x86, 0x12},       // 4000 LDAA #$12
    {0x7A, 0x20, 0x00}, // 4002 STAA $2000
    {0x20, 0xF9},       // 4005 BRA 4000
};

double lineSeconds(long bytes) { return static_cast<double>(bytes) / LineBytesPerSecond; }

// How long a USB-serial adapter with `latency` (0: none) holds a reply of
// `bytes` beyond its last byte's leaving the line, one byte time apart.
double adapterHoldSeconds(long bytes, double latency)
{
    if (latency <= 0) return 0;
    using Clock = AdapterLatency::Clock;
    const auto at = [](double seconds) {
        return Clock::time_point{} +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    AdapterLatency adapter(at(latency) - Clock::time_point{});
    Clock::time_point delivered{};
    for (long i = 1; i <= bytes; ++i) {
        const Clock::time_point now = at(lineSeconds(i));
        if (adapter.due(now)) {
            delivered = adapter.dueAt();
            adapter.clear();
        }
        if (adapter.hold(0, now)) {
            delivered = now;
            adapter.clear();
        }
    }
    if (adapter.holding()) delivered = adapter.dueAt();
    return std::chrono::duration<double>(delivered - at(lineSeconds(bytes))).count();
}

// One round trip: the frame and its reply on the line, the board's own time
// between them, and what an adapter holds the reply.
double roundTripSeconds(long frameBytes, long replyBytes, double latency, double boardSeconds = 0)
{
    return lineSeconds(frameBytes + replyBytes) + boardSeconds + adapterHoldSeconds(replyBytes, latency);
}

// A job's start: the wake-up byte and its tail, then the read of the page
// register whose answer tells that the line is in step.
double jobStartSeconds(double latency = 0)
{
    return roundTripSeconds(1, TailBytes, latency) + roundTripSeconds(ReadByteFrameBytes, ByteReplyBytes, latency);
}

// Writes one S1 record of `bytes` at `address`, or an S2 record for an
// address beyond 16 bits, CR LF ended.
void writeRecord(std::FILE* file, unsigned address, const std::vector<uint8_t>& bytes)
{
    const bool wide = address > 0xFFFF;
    const unsigned length = static_cast<unsigned>(bytes.size()) + (wide ? 4 : 3);
    unsigned sum = length + (address >> 16) + ((address >> 8) & 0xFF) + (address & 0xFF);
    if (wide) {
        std::fprintf(file, "S2%02X%06X", length, address);
    } else {
        std::fprintf(file, "S1%02X%04X", length, address);
    }
    for (const uint8_t byte : bytes) {
        sum += byte;
        std::fprintf(file, "%02X", byte);
    }
    std::fprintf(file, "%02X\r\n", ~sum & 0xFF);
}

// The bytes of the images: one run of a generator from a seed.
constexpr uint32_t ImageSeed = 12345;
constexpr unsigned NoByteChanged = 0xFFFFFFFF;

// S1 records of 32 bytes over the image, CR LF ended, with changing bytes;
// with `parameterBlock` the whole of page 3D follows in banked S2 records.
// Another `seed` gives other bytes everywhere; the byte at `changed` is
// inverted.
bool writeImage(const std::string& path, const Image& image, bool parameterBlock = false, uint32_t seed = ImageSeed,
                unsigned changed = NoByteChanged)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const auto writeRecords = [&](unsigned start, unsigned count) {
        for (unsigned address = start; address < start + count; address += RecordBytes) {
            std::vector<uint8_t> bytes(RecordBytes);
            for (unsigned i = 0; i < static_cast<unsigned>(RecordBytes); ++i) {
                seed = seed * 1103515245u + 12345u;
                bytes[i] = static_cast<uint8_t>(seed >> 16);
                if (address + i == changed) bytes[i] = static_cast<uint8_t>(~bytes[i]);
            }
            writeRecord(file, address, bytes);
        }
    };
    writeRecords(image.start, image.bytes);
    if (parameterBlock) writeRecords(ParameterBlockRecords, FlashPageBytes);
    std::fprintf(file, "S9030000FC\r\n");
    return std::fclose(file) == 0;
}

// The loop at 4000, with the program's reset vector at F7FE pointing to it.
bool writeLoopImage(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::vector<uint8_t> code;
    for (const std::vector<uint8_t>& instruction : LoopCode) {
        code.insert(code.end(), instruction.begin(), instruction.end());
    }
    writeRecord(file, 0x4000, code);
    writeRecord(file, 0xF7FE, {0x40, 0x00});
    std::fprintf(file, "S9030000FC\r\n");
    return std::fclose(file) == 0;
}

// The least time of programming the loaded image: the walk's frames, run
// without a link, each a round trip with its reply tail, and the words the
// board programs.
double leastProgrammingSeconds(FlashTarget& target, double latency = 0)
{
    // Each frame sets its answer's limit on a platform's clock.
    static ConsolePlatform walkPlatform;
    installPlatform(&walkPlatform);
    target.flashImage.programmingCursor = 0;
    target.flashImage.programmingPage = 0;
    const FlashImage& image = target.flashImage;
    const uint8_t* block = target.frames.WriteBlockFrame;
    double seconds = 0;
    for (uint8_t page = 0; sendNextProgrammingFrame(target) != 0; page = image.programmingPage) {
        if (image.programmingPage != page) {
            seconds += roundTripSeconds(sizeof target.frames.PageSelectFrame, TailBytes, latency);
            continue;
        }
        const long address = block[1] << 8 | block[2];
        const long blockBytes = block[3] + 1;
        const long end = address + blockBytes;
        const long flashBytes = end <= FlashStart ? 0 : address >= FlashStart ? blockBytes : end - FlashStart;
        seconds += roundTripSeconds(4 + blockBytes, TailBytes, latency,
                                    static_cast<double>((flashBytes + 1) / 2) * WordProgramSeconds);
    }
    return seconds;
}

// The three program pages (four with the parameter block): a page select and
// an erase frame each, with their tails.
double leastEraseSeconds(double latency = 0, int pages = 3)
{
    return pages *
           (roundTripSeconds(4, TailBytes, latency) + roundTripSeconds(1, TailBytes, latency, PageEraseSeconds));
}

// What the command line's `program`, `verify` and `read` add to their work:
// the page register read first and written back at the end.
double pageRegisterKeptSeconds(double latency = 0)
{
    return roundTripSeconds(4, ByteReplyBytes, latency) + roundTripSeconds(4, TailBytes, latency);
}

// Reading back every present cell as the command line verifies: a page
// register write for each page region that holds any, then blocks of up to
// 256 from each present cell not yet read to the last present one within reach.
double leastVerifySeconds(const FlashImage& image, double latency = 0)
{
    double seconds = 0;
    for (const CellRegion& region : cellRegions) {
        bool any = false;
        for (long cell = region.first; cell < region.end;) {
            if (!isPresent(image.cells[cell])) {
                ++cell;
                continue;
            }
            any = true;
            long last = std::min<long>(cell + LargestReadBlock, region.end) - 1;
            while (!isPresent(image.cells[last])) --last;
            seconds += roundTripSeconds(4, last - cell + 1 + TailBytes, latency);
            cell = last + 1;
        }
        if (any) seconds += roundTripSeconds(4, TailBytes, latency);
    }
    return seconds;
}

// `harnox step N` on the loop from 4000: the job's start, then for each step the
// step's tail, the register block, the page register and the instruction at
// the new PC a byte a round trip.
double leastStepSeconds(int steps, double latency)
{
    double seconds = jobStartSeconds(latency);
    for (int step = 1; step <= steps; ++step) {
        const long instructionBytes = static_cast<long>(LoopCode[step % LoopCode.size()].size());
        seconds += roundTripSeconds(1, TailBytes, latency) + roundTripSeconds(1, RegisterReplyBytes, latency) +
                   (1 + instructionBytes) * roundTripSeconds(ReadByteFrameBytes, ByteReplyBytes, latency);
    }
    return seconds;
}

double leastUploadSeconds()
{
    constexpr long reads = (UploadBytes + BlockBytes - 1) / BlockBytes;
    return jobStartSeconds() + lineSeconds(reads * (4 + TailBytes) + UploadBytes);
}

// `harnox read` of every page: a page select for each, then reads of 256.
double leastReadSeconds()
{
    double seconds = jobStartSeconds() + pageRegisterKeptSeconds();
    for (const long bytes : ReadPageBytes) {
        const long reads = (bytes + LargestReadBlock - 1) / LargestReadBlock;
        seconds += roundTripSeconds(4, TailBytes, 0) + lineSeconds(bytes + reads * (4 + TailBytes));
    }
    return seconds;
}

double leastDumpSeconds()
{
    const long reads = (DumpBytes + LargestReadBlock - 1) / LargestReadBlock;
    return jobStartSeconds() + lineSeconds(DumpBytes + reads * (4 + TailBytes));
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

// The window's main loop with a message always waiting: each take is timed,
// the longest time between two takes kept, and the repaints and notices the
// window asks for counted.
class BenchPlatform final : public ConsolePlatform {
public:
    int repaints = 0;
    int noticeId = 0;
    double longestWithoutMessage = 0;

    void post(Message m) { posted = m; }
    // Starts timing the loop's takes afresh.
    void startWatch()
    {
        longestWithoutMessage = 0;
        lastTake = steadySeconds();
    }
    bool createMainWindow(const char*, const char*, WindowProcedure windowProcedure) override
    {
        procedure = std::move(windowProcedure);
        return true;
    }
    bool peekMessage() override { return true; }
    Message takeMessage() override
    {
        const double now = steadySeconds();
        longestWithoutMessage = std::max(longestWithoutMessage, now - lastTake);
        lastTake = now;
        const Message m = posted;
        posted = Idle;
        return m;
    }
    int dispatchMessage(const Message& m) override { return procedure(m); }
    // A message always waits: the wait ends at once.
    void waitForEvent(const WaitHandle*, int, int) override {}
    void repaintMainWindow() override { ++repaints; }
    int runDialog(int dialogId, DialogProcedure, const char*) override
    {
        noticeId = dialogId;
        return DialogOk;
    }

private:
    // A command id no menu has: the window procedure passes it by.
    static constexpr Message Idle{MessageKind::Command, 0xFFFF};
    Message posted = Idle;
    double lastTake = 0;
    WindowProcedure procedure;
};

// The window on one board: its target, its loop, and what its jobs came to.
class BenchWindow {
public:
    BenchWindow() : target(std::make_unique<FlashTarget>())
    {
        installPlatform(&platform);
        FlashTarget& t = *target;
        t.outcomeReceiver = [this, &t](const Outcome& outcome) {
            last = outcome;
            lastSeconds = steadySeconds();
            ++outcomes;
            showOutcome(t, outcome);
        };
        platform.createMainWindow("Harnox", "HARNOX",
                                  [&t](const Message& message) { return mainWindowProc(t, message); });
    }
    ~BenchWindow() { closeSerialLink(target->serialLink); }

    bool connect(const std::string& boardDevice)
    {
        device = boardDevice;
        target->serialLink = openSerialLinkAt(device.c_str());
        if (target->serialLink == InvalidSerialLink) return false;
        sendFrame(*target, WakeUpByte);
        passUntilQuiet(0.3);
        return true;
    }

    // Passes until the line has been quiet for `quietSeconds`.
    void passUntilQuiet(double quietSeconds)
    {
        double last = steadySeconds();
        while (steadySeconds() - last < quietSeconds) {
            if (serialWaitReadable(target->serialLink, 0)) last = steadySeconds();
            runMainLoopPass(*target, device.c_str());
        }
    }

    // Chooses a command and runs the loop until the outcome of `transaction`
    // came, for at most two minutes; the time to that outcome (the user sees
    // its notice then, not at the end of the pass), or -1 when it did not
    // end well.
    double runJob(int commandId, Transaction transaction)
    {
        const int before = outcomes;
        platform.post({MessageKind::Command, static_cast<uint32_t>(commandId)});
        platform.startWatch();
        const double start = steadySeconds();
        auto ended = [&] { return outcomes > before && !bringsData(last.transaction); };
        while (!ended() && steadySeconds() - start < 120) runMainLoopPass(*target, device.c_str());
        return ended() && last.transaction == transaction && last.kind == OutcomeKind::Done ? lastSeconds - start : -1;
    }

    BenchPlatform platform;
    std::unique_ptr<FlashTarget> target;
    std::string device;
    Outcome last{};
    double lastSeconds = 0;
    int outcomes = 0;
};

struct WindowFigures {
    double programSeconds = -1;
    double stepSeconds = -1;
    double eraseAndProgramSeconds = -1;
    double eraseAndProgramLongestPass = 0;
    double uploadSeconds = -1;
    double uploadLongestPass = 0;
};

// "Program" of the 48 KiB image, then a single step to its repaint.
bool programAndStep(const std::string& device, const std::string& image, WindowFigures& figures)
{
    BenchWindow window;
    if (!window.connect(device)) return false;
    window.target->programFileName = image.c_str();
    figures.programSeconds = window.runJob(CommandProgram, Transaction::Programming);
    if (figures.programSeconds < 0) return false;
    window.passUntilQuiet(0.2);

    const int repaints = window.platform.repaints;
    const double stepStart = steadySeconds();
    window.platform.post({MessageKind::KeyDown, VirtualKeyF11});
    while (window.platform.repaints == repaints && steadySeconds() - stepStart < 10) {
        runMainLoopPass(*window.target, window.device.c_str());
    }
    figures.stepSeconds = steadySeconds() - stepStart;
    return window.platform.repaints > repaints;
}

// "Delete Program and program new" of the 46 KiB image, then "Upload Monitor".
bool eraseProgramAndUpload(const std::string& device, const std::string& image, const std::string& upload,
                           WindowFigures& figures)
{
    BenchWindow window;
    if (!window.connect(device)) return false;
    window.target->programFileName = image.c_str();
    window.target->uploadFileName = upload.c_str();
    figures.eraseAndProgramSeconds = window.runJob(CommandDeleteAndProgram, Transaction::Programming);
    figures.eraseAndProgramLongestPass = window.platform.longestWithoutMessage;
    if (figures.eraseAndProgramSeconds < 0) return false;
    window.passUntilQuiet(0.2);
    figures.uploadSeconds = window.runJob(CommandUploadMonitor, Transaction::Upload);
    figures.uploadLongestPass = window.platform.longestWithoutMessage;
    return figures.uploadSeconds >= 0;
}

bool startPacedBoard(SimulatorProcess& board, std::vector<const char*> arguments = {})
{
    arguments.insert(arguments.begin(), "--paced");
    arguments.push_back(nullptr);
    std::string error;
    if (startSimulator(board, arguments.data(), error)) return true;
    std::fprintf(stderr, "harnox-bench: %s\n", error.c_str());
    return false;
}

// The command line on a paced board behind a USB-serial adapter.
struct AdapterFigures {
    int latencyMilliseconds;
    double stepSeconds = -1;
    double programSeconds = -1;
    // With a work area into erased flash; timed behind the common adapter only.
    double checksumProgramSeconds = -1;
};

// `program` of the 46 KiB with a work area: into erased flash, the same again
// unchanged, one byte changed in one page, then into flash that holds
// another program; `verify` of the 46 KiB.
struct ChecksumFigures {
    double erasedFlash = -1;
    double unchanged = -1;
    double oneByteChanged = -1;
    double otherProgram = -1;
    double verify = -1;
};

// The images of ChecksumFigures, in the order they are programmed.
struct ChecksumImages {
    std::string flash;
    std::string oneByteChanged;
    std::string otherProgram;
};

bool timeChecksumJobs(const std::string& harnox, const std::string& device, const ChecksumImages& images,
                      ChecksumFigures& figures)
{
    const auto program = [&](const std::string& image) {
        return timeCommandLine(harnox, device, {"program", image, "--work-area", WorkAreaArgument});
    };
    if (timeCommandLine(harnox, device, {"erase"}) < 0) return false;
    figures.erasedFlash = program(images.flash);
    figures.unchanged = program(images.flash);
    figures.oneByteChanged = program(images.oneByteChanged);
    figures.otherProgram = program(images.otherProgram);
    figures.verify = timeCommandLine(harnox, device, {"verify", images.otherProgram, "--work-area", WorkAreaArgument});
    return figures.erasedFlash >= 0 && figures.unchanged >= 0 && figures.oneByteChanged >= 0 &&
           figures.otherProgram >= 0 && figures.verify >= 0;
}

// `harnox step 20` on the loop, then the whole `harnox program` of `flash`.
bool timeBehindAdapter(const std::string& harnox, const std::string& loop, const std::string& flash,
                       AdapterFigures& figures)
{
    SimulatorProcess board;
    const std::string latency = std::to_string(figures.latencyMilliseconds);
    if (!startPacedBoard(board, {"--adapter-latency", latency.c_str(), "--image", loop.c_str()})) return false;
    // The first job takes the board's report of its power-on.
    if (timeCommandLine(harnox, board.devicePath, {"regs"}) >= 0) {
        figures.stepSeconds = timeCommandLine(harnox, board.devicePath, {"step", std::to_string(Steps)});
        figures.programSeconds = timeCommandLine(harnox, board.devicePath, {"program", flash});
        if (figures.latencyMilliseconds == ChecksumAdapterLatency &&
            timeCommandLine(harnox, board.devicePath, {"erase"}) >= 0) {
            figures.checksumProgramSeconds =
                timeCommandLine(harnox, board.devicePath, {"program", flash, "--work-area", WorkAreaArgument});
        }
    }
    stopSimulator(board);
    return figures.stepSeconds >= 0 && figures.programSeconds >= 0 &&
           (figures.latencyMilliseconds != ChecksumAdapterLatency || figures.checksumProgramSeconds >= 0);
}

// One figure against its goal; false when it falls short.
bool efficiency(const char* what, double least, double seconds, double goal = EfficiencyGoal)
{
    const double value = seconds > 0 ? least / seconds : 0;
    const bool met = value >= goal;
    std::printf("%-52s %7.3f s of at least %7.3f s: efficiency %.3f (goal %.2f)%s\n", what, seconds, least, value,
                goal, met ? "" : "  SHORT");
    return met;
}

// The window's loop on the real Qt platform, offscreen, connected to a board
// and left alone until a timer closes the window IdleSeconds later: the
// share of one CPU the process used meanwhile; -1 when it could not connect.
double idleCpuShare(const std::string& device)
{
    static int argc = 3;
    static char name[] = "harnox-bench", option[] = "-platform", offscreen[] = "offscreen";
    static char* argv[] = {name, option, offscreen, nullptr};
    QtPlatform& qt = installQtPlatform(argc, argv, 1);
    FlashTarget target;
    target.outcomeReceiver = [&target](const Outcome& outcome) { showOutcome(target, outcome); };
    qt.createMainWindow("Harnox", "HARNOX", [&target](const Message& m) { return mainWindowProc(target, m); });
    qt.showMainWindow();
    target.serialLink = openSerialLinkAt(device.c_str());
    if (target.serialLink == InvalidSerialLink) return -1;
    sendFrame(target, WakeUpByte);
    QTimer::singleShot(static_cast<int>(IdleSeconds * 1000), [&qt] { qt.mainWindow()->close(); });
    const auto cpuSeconds = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    };
    const double cpu = cpuSeconds();
    const double start = steadySeconds();
    runMainLoop(target, device.c_str());
    const double share = (cpuSeconds() - cpu) / (steadySeconds() - start);
    closeSerialLink(target.serialLink);
    return share;
}

// A job by the board's checksums against today's full job of its image: at
// most `goal` of its time.
bool shareOfFullJob(const char* what, double seconds, double fullJob, double goal)
{
    const double share = seconds / fullJob;
    const bool met = seconds > 0 && share <= goal;
    std::printf("%-52s %7.3f s: %.3f of today's full job (goal %.2f)%s\n", what, seconds, share, goal,
                met ? "" : "  SHORT");
    return met;
}

bool withinSeconds(const char* what, double seconds, double goal)
{
    const bool met = seconds > 0 && seconds <= goal;
    std::printf("%-52s %7.3f s (goal %.2f s)%s\n", what, seconds, goal, met ? "" : "  SHORT");
    return met;
}

bool idleCpu(const char* what, double share)
{
    const bool met = share >= 0 && share <= IdleCpuGoal;
    std::printf("%-52s %7.2f %% of one CPU over %.0f s (goal %.0f %%)%s\n", what, share * 100, IdleSeconds,
                IdleCpuGoal * 100, met ? "" : "  SHORT");
    return met;
}

bool longestPass(const char* what, double seconds)
{
    const bool met = seconds <= LongestPassGoalSeconds;
    std::printf("%-52s %7.1f ms without a message (goal %.0f ms)%s\n", what, seconds * 1000,
                LongestPassGoalSeconds * 1000, met ? "" : "  SHORT");
    return met;
}

// Loads `image` into a target without a link.
bool loadImage(const std::string& path, FlashTarget& target)
{
    SRecordError error{};
    return loadSRecords(path.c_str(), target.flashImage, error);
}
} // namespace

int main()
{
    const std::string folder = programFolder();
    const std::string harnox = folder + "/harnox";
    char scratch[] = "/tmp/harnox-bench-XXXXXX";
    if (::mkdtemp(scratch) == nullptr) return 1;
    const std::string programming = std::string(scratch) + "/programming.s19";
    const std::string flash = std::string(scratch) + "/flash.s19";
    const std::string upload = std::string(scratch) + "/Monitor.bin";
    const std::string loop = std::string(scratch) + "/loop.s19";
    const std::string allPages = std::string(scratch) + "/all-pages.s19";
    const std::string backup = std::string(scratch) + "/backup.s19";
    const ChecksumImages checksumImages{flash, std::string(scratch) + "/one-byte-changed.s19",
                                        std::string(scratch) + "/other-program.s19"};
    // Targets without a link, for walking the images' frames.
    const auto programmingWalk = std::make_unique<FlashTarget>();
    const auto flashWalk = std::make_unique<FlashTarget>();
    const auto allPagesWalk = std::make_unique<FlashTarget>();
    allPagesWalk->parameterBlock = true;
    if (!writeImage(programming, ProgrammingImage) || !writeImage(flash, FlashImageBytes) || !writeLoopImage(loop) ||
        !writeImage(allPages, FlashImageBytes, true) ||
        !writeImage(checksumImages.oneByteChanged, FlashImageBytes, false, ImageSeed, ChangedByte) ||
        !writeImage(checksumImages.otherProgram, FlashImageBytes, false, OtherProgramSeed) ||
        !loadImage(programming, *programmingWalk) ||
        !loadImage(flash, *flashWalk) || !loadImage(allPages, *allPagesWalk)) {
        std::fprintf(stderr, "harnox-bench: cannot write the images in %s\n", scratch);
        return 1;
    }
    const double leastProgram = leastProgrammingSeconds(*programmingWalk);
    const double leastFlashProgram = leastProgrammingSeconds(*flashWalk);
    // The wake-up, the erase, the programming and the verify of the 46 KiB.
    const auto leastWholeProgram = [&](double latency) {
        return jobStartSeconds(latency) + pageRegisterKeptSeconds(latency) + leastEraseSeconds(latency) +
               leastProgrammingSeconds(*flashWalk, latency) + leastVerifySeconds(flashWalk->flashImage, latency);
    };
    const double leastEraseAndProgram = leastEraseSeconds() + leastFlashProgram;
    const double leastVerify =
        jobStartSeconds() + pageRegisterKeptSeconds() + leastVerifySeconds(flashWalk->flashImage);
    const double leastAllPagesProgram = jobStartSeconds() + pageRegisterKeptSeconds() + leastEraseSeconds(0, 4) +
                                        leastProgrammingSeconds(*allPagesWalk) +
                                        leastVerifySeconds(allPagesWalk->flashImage);

    SimulatorProcess board;
    if (!startPacedBoard(board)) return 1;
    // The board's first wake-up reports its power-on; the jobs timed after it do not see that.
    const double first = timeCommandLine(harnox, board.devicePath, {"regs"});
    const double cliProgram =
        timeCommandLine(harnox, board.devicePath, {"program", programming, "--no-erase", "--no-verify"});
    const double cliStep = timeCommandLine(harnox, board.devicePath, {"step"});
    const double cliWholeProgram = timeCommandLine(harnox, board.devicePath, {"program", flash});
    const double cliVerify = timeCommandLine(harnox, board.devicePath, {"verify", flash});
    const double cliUpload = timeCommandLine(harnox, board.devicePath, {"upload", upload});
    const double cliDump =
        timeCommandLine(harnox, board.devicePath, {"dump", "4000", std::to_string(DumpBytes)});
    const double cliAllPagesProgram =
        timeCommandLine(harnox, board.devicePath, {"program", "--parameter-block", allPages});
    const double cliRead = timeCommandLine(harnox, board.devicePath, {"read", backup});
    ChecksumFigures checksums;
    const bool checksummed = timeChecksumJobs(harnox, board.devicePath, checksumImages, checksums);
    stopSimulator(board);
    if (first < 0 || cliProgram < 0 || cliStep < 0 || cliWholeProgram < 0 || cliUpload < 0 || cliDump < 0 ||
        cliVerify < 0 || cliAllPagesProgram < 0 || cliRead < 0 || !checksummed) {
        return 1;
    }

    WindowFigures window{};
    if (!startPacedBoard(board)) return 1;
    const bool stepped = programAndStep(board.devicePath, programming, window);
    stopSimulator(board);
    if (!startPacedBoard(board)) return 1;
    const bool uploaded = stepped && eraseProgramAndUpload(board.devicePath, flash, upload, window);
    stopSimulator(board);
    if (!uploaded) {
        std::fprintf(stderr, "harnox-bench: a job in the window's main loop did not end well\n");
        return 1;
    }
    if (!startPacedBoard(board)) return 1;
    const double idleShare = idleCpuShare(board.devicePath);
    stopSimulator(board);
    std::vector<AdapterFigures> adapters;
    for (const int latency : AdapterLatencies) {
        adapters.push_back({latency});
        if (!timeBehindAdapter(harnox, loop, flash, adapters.back())) return 1;
    }

    std::printf("programming images: %u bytes at %04X-%04X, %u bytes at %04X-%04X\n", ProgrammingImage.bytes,
                ProgrammingImage.start, ProgrammingImage.start + ProgrammingImage.bytes - 1, FlashImageBytes.bytes,
                FlashImageBytes.start, FlashImageBytes.start + FlashImageBytes.bytes - 1);
    bool met = true;
    met &= efficiency("harnox program (48 KiB, no erase, no verify)", leastProgram + pageRegisterKeptSeconds(),
                      cliProgram);
    met &= efficiency("window Program (48 KiB)", leastProgram, window.programSeconds);
    met &= efficiency("harnox program (46 KiB: erase, program, verify)", leastWholeProgram(0), cliWholeProgram);
    met &= efficiency("window Delete Program and program new (46 KiB)", leastEraseAndProgram,
                      window.eraseAndProgramSeconds);
    met &= efficiency("harnox upload", leastUploadSeconds(), cliUpload);
    met &= efficiency("harnox dump 4000 16384", leastDumpSeconds(), cliDump);
    met &= efficiency("harnox verify (46 KiB)", leastVerify, cliVerify, ReadEfficiencyGoal);
    met &= efficiency("harnox program --parameter-block (62 KiB, 4 pages)", leastAllPagesProgram, cliAllPagesProgram);
    met &= efficiency("harnox read (all four pages, 62 KiB)", leastReadSeconds(), cliRead, ReadEfficiencyGoal);
    for (const AdapterFigures& adapter : adapters) {
        const double latency = adapter.latencyMilliseconds / 1000.0;
        char what[64];
        std::snprintf(what, sizeof what, "harnox program (46 KiB), adapter latency %d ms", adapter.latencyMilliseconds);
        met &= efficiency(what, leastWholeProgram(latency), adapter.programSeconds);
        std::snprintf(what, sizeof what, "harnox step %d, adapter latency %d ms", Steps, adapter.latencyMilliseconds);
        met &= efficiency(what, leastStepSeconds(Steps, latency), adapter.stepSeconds);
    }
    std::printf("with --work-area %s, by the board's checksums; today's full job: harnox program (46 KiB) above\n",
                WorkAreaArgument);
    met &= shareOfFullJob("harnox program (46 KiB) into erased flash", checksums.erasedFlash, cliWholeProgram,
                          ErasedFlashShare);
    met &= shareOfFullJob("harnox program (46 KiB) over another program", checksums.otherProgram, cliWholeProgram,
                          OtherProgramShare);
    met &= withinSeconds("harnox program (46 KiB) again, unchanged", checksums.unchanged, UnchangedGoalSeconds);
    met &= shareOfFullJob("harnox program (46 KiB), one byte changed", checksums.oneByteChanged, cliWholeProgram,
                          OneByteChangedShare);
    met &= withinSeconds("harnox verify (46 KiB)", checksums.verify, ChecksumVerifyGoalSeconds);
    for (const AdapterFigures& adapter : adapters) {
        if (adapter.latencyMilliseconds != ChecksumAdapterLatency) continue;
        char what[80];
        std::snprintf(what, sizeof what, "harnox program (46 KiB) into erased flash, adapter %d ms",
                      adapter.latencyMilliseconds);
        met &= withinSeconds(what, adapter.checksumProgramSeconds, ChecksumAdapterGoalSeconds);
        std::printf("%-52s %7.3f s\n", "  today's full job there", adapter.programSeconds);
    }
    met &= longestPass("window loop, Delete Program and program new", window.eraseAndProgramLongestPass);
    met &= longestPass("window loop, Upload Monitor", window.uploadLongestPass);
    met &= idleCpu("window loop, connected and left alone", idleShare);
    std::printf("window Upload Monitor: %.3f s\n", window.uploadSeconds);
    std::printf("single step to repainted registers: %.1f ms in the window's main loop; "
                "%.1f ms for the whole `harnox step` (start, wake-up, step, registers)\n",
                window.stepSeconds * 1000, cliStep * 1000);
    for (const std::string& file : {programming, flash, upload, loop, allPages, backup, checksumImages.oneByteChanged,
                                    checksumImages.otherProgram}) {
        ::unlink(file.c_str());
    }
    ::rmdir(scratch);
    return met ? 0 : 1;
}
