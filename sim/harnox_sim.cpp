// harnox-sim: the simulated board on a pseudo-terminal.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "sim/monitor.h"
#include "sim/options.h"
#include "sim/serial_line.h"
#include "sim/srecord_image.h"

namespace {
volatile sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

// SIGINT and SIGTERM are held back except while the board waits for bytes, so
// that a stop request cannot slip in between a look at the flag and the wait.
void catchStopSignals(sigset_t& waitMask)
{
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    sigdelset(&waitMask, SIGINT);
    sigdelset(&waitMask, SIGTERM);
}

bool makeLink(const char* linkPath, const char* devicePath)
{
    struct stat existing {};
    // A link left behind by an earlier run is replaced; anything else is kept.
    if (lstat(linkPath, &existing) == 0 && S_ISLNK(existing.st_mode)) unlink(linkPath);
    if (symlink(devicePath, linkPath) == 0) return true;
    std::fprintf(stderr, "harnox-sim: cannot make the link %s: %s\n", linkPath, std::strerror(errno));
    return false;
}

// Removes the link only while it still leads to this board's device.
void removeLink(const char* linkPath, const char* devicePath)
{
    char target[sizeof PseudoTerminal::terminalPath];
    const ssize_t length = readlink(linkPath, target, sizeof target - 1);
    if (length < 0) return;
    target[length] = '\0';
    if (std::strcmp(target, devicePath) == 0) unlink(linkPath);
}

void serve(Board& board, SerialLine& line, const sigset_t& waitMask)
{
    while (stopRequested == 0) {
        // A running program gets the time between bytes; a stopped one waits,
        // but for the noise of a babbling line.
        const bool noisy = babbling(line);
        const int wait = board.monitor.running ? 0 : noisy ? NoiseMilliseconds : -1;
        const TerminalWake wake = waitForTerminal(line.terminal, wait, &waitMask);
        if (wake.lastClosed) monitorDropFrame(board);
        if (wake.received) serveReceivedBytes(line, board);
        monitorRunSlice(board);
        sendReply(line, board);
        if (noisy) sendNoise(line);
    }
}
} // namespace

int main(int argc, char** argv)
{
    SimOptions options;
    switch (parseOptions(argc, argv, options)) {
    case OptionsResult::HelpShown: return 0;
    case OptionsResult::Invalid: return 2;
    case OptionsResult::Serve: break;
    }

    static Board board;
    static SerialLine line;
    powerOnBoard(board);
    char message[512];
    if (options.imagePath != nullptr &&
        !programSRecordImage(board.memory, options.imagePath, message, sizeof message)) {
        std::fprintf(stderr, "harnox-sim: %s\n", message);
        return 1;
    }
    // The image's reset vector takes effect as at a power-on with it in flash.
    resetBoard(board);
    board.memory.weakCell = options.faults.weakCell;
    board.memory.silentCell = options.faults.silentCell;
    std::memcpy(board.monitor.commandErrors, options.faults.commandErrors, sizeof options.faults.commandErrors);
    board.monitor.paced = options.paced;

    if (!openPseudoTerminal(line.terminal)) {
        std::fprintf(stderr, "harnox-sim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    resetSerialLine(line, options.paced, options.faults);
    if (options.linkPath != nullptr && !makeLink(options.linkPath, line.terminal.terminalPath)) return 1;

    sigset_t waitMask;
    catchStopSignals(waitMask);
    std::printf("%s\n", line.terminal.terminalPath);
    std::fflush(stdout);

    serve(board, line, waitMask);

    if (options.linkPath != nullptr) removeLink(options.linkPath, line.terminal.terminalPath);
    return 0;
}
