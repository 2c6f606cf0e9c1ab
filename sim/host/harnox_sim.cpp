// harnox-sim: the simulated board on its port, a pseudo-terminal (a named
// pipe on Windows).
#include <cstdio>
#include <cstring>

#include "sim/board/image_file.h"
#include "sim/board/monitor.h"
#include "sim/host/board_port.h"
#include "sim/host/console.h"
#include "sim/host/options.h"
#include "sim/host/serial_line.h"

namespace {
// The shorter of two waits in microseconds, -1 standing for none.
long shorterWait(long a, long b) { return a < 0 ? b : b < 0 ? a : a < b ? a : b; }

uint64_t simulatedNanoseconds(const Board& board)
{
    return nanosecondsAt(board.memory.peripherals.clock, board.cpu.cycles);
}

// Paced, a slice is short, so that what the program sends is not late.
constexpr uint64_t PacedSlicesPerSecond = 1000;

// A running program gets the time between bytes: all of it, or with --paced
// as much as keeps its simulated time with the real one.
struct ProgramTime {
    bool paced;
    bool running;
    RunClock clock;
};

// Microseconds until the program's next slice, -1 while it does not run.
long microsecondsToSlice(ProgramTime& time, const Board& board)
{
    const bool running = board.monitor.running && !board.cpu.stopped;
    if (running && !time.running && time.paced) startRunClock(time.clock, simulatedNanoseconds(board));
    time.running = running;
    if (!running) return -1;
    return time.paced ? microsecondsUntil(time.clock, simulatedNanoseconds(board)) : 0;
}

void serve(Board& board, SerialLine& line, BoardPort* console, bool paced)
{
    ProgramTime time{paced, false, {}};
    for (;;) {
        // A stopped program waits, but for the noise of a babbling line and
        // the adapter's held bytes.
        const bool noisy = babbling(line);
        const long wait = shorterWait(microsecondsToSlice(time, board), noisy ? NoiseMicroseconds : -1);
        const PortWake wake = waitForBoardPort(*line.port, shorterWait(wait, microsecondsToDelivery(line)));
        if (wake.stopRequested) return;
        if (wake.lastClosed) {
            monitorDropFrame(board);
            dropHeldBytes(line);
        }
        deliverDueBytes(line);
        if (wake.received) serveReceivedBytes(line, board);
        if (microsecondsToSlice(time, board) == 0) {
            // What SCI1 sent in the last slice is due now: paced, the real
            // time has caught up with the slice's end.
            if (console != nullptr) serveConsole(*console, board.memory.peripherals);
            monitorRunSlice(board, paced ? busHz(board.memory.peripherals.clock) / PacedSlicesPerSecond : SliceCycles);
            // A program that stopped has no next slice: what it sent goes now.
            if (console != nullptr && microsecondsToSlice(time, board) < 0) serveConsole(*console, board.memory.peripherals);
        }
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
    powerOnBoard(board, options.oscillatorHz);
    if (options.imagePath != nullptr) {
        char message[512];
        if (!programImageFile(board.memory, options.imagePath, message, sizeof message)) {
            std::fprintf(stderr, "harnox-sim: %s\n", message);
            return 1;
        }
    }
    // The image's reset vector takes effect as at a power-on with it in flash.
    resetBoard(board);
    board.memory.weakCell = options.faults.weakCell;
    board.memory.silentCell = options.faults.silentCell;
    std::memcpy(board.monitor.commandErrors, options.faults.commandErrors, sizeof options.faults.commandErrors);
    board.monitor.paced = options.paced;

    BoardPort* console = nullptr;
    if (options.consolePath != nullptr) {
        console = openBoardPort(options.consolePath);
        if (console == nullptr) return 1;
    }
    line.port = openBoardPort(options.linkPath);
    if (line.port == nullptr) {
        if (console != nullptr) closeBoardPort(console);
        return 1;
    }
    resetSerialLine(line, options.paced, options.adapterMilliseconds, options.faults);
    std::printf("%s\n", boardPortPath(*line.port));
    std::fflush(stdout);

    serve(board, line, console, options.paced);

    closeBoardPort(line.port);
    if (console != nullptr) closeBoardPort(console);
    return 0;
}
