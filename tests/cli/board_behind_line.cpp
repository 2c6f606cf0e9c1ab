#include "tests/cli/board_behind_line.h"

#include <thread>

namespace {
// How often the serving thread looks whether harnox has ended, while the
// line is quiet.
constexpr int QuietPollMs = 20;
// A program that does not stop within this many cycles is left running
// until harnox halts it.
constexpr uint64_t LongestRunCycles = 200'000'000;
} // namespace

BoardBehindLine::BoardBehindLine() : board_(std::make_unique<Board>()) { powerOnBoard(*board_); }

BoardBehindLine::~BoardBehindLine() = default;

uint8_t* boardPage(Board& board, uint8_t page) { return board.memory.flash[windowPage(page)]; }

std::vector<Bytes> BoardBehindLine::framesOf(uint8_t command) const
{
    std::vector<Bytes> found;
    for (const Bytes& frame : frames_) {
        if (!frame.empty() && frame[0] == command) found.push_back(frame);
    }
    return found;
}

long BoardBehindLine::sentBeforeFirst(uint8_t command) const
{
    for (size_t i = 0; i < frames_.size(); ++i) {
        if (!frames_[i].empty() && frames_[i][0] == command) return sentBefore_[i];
    }
    return -1;
}

void BoardBehindLine::serve(const std::atomic<bool>& running)
{
    Board& board = *board_;
    Bytes frame;
    long sent = 0;
    for (;;) {
        const Bytes bytes = peer_.receiveAll(0, QuietPollMs);
        if (bytes.empty()) {
            if (!running) return;
            continue;
        }
        for (const uint8_t byte : bytes) {
            const int pending = board.reply.count;
            frame.push_back(byte);
            monitorReceive(board, byte);
            if (board.monitor.frameCount == 0) {
                if (afterFrame) afterFrame(board, frame);
                frames_.push_back(frame);
                sentBefore_.push_back(sent + pending);
                frame.clear();
            }
        }
        const uint64_t start = board.cpu.cycles;
        while (board.monitor.running && !board.cpu.stopped && board.cpu.cycles - start < LongestRunCycles) {
            monitorRunSlice(board);
        }
        if (board.reply.count > 0) {
            peer_.send(Bytes(board.reply.bytes, board.reply.bytes + board.reply.count));
            sent += board.reply.count;
            board.reply.count = 0;
        }
    }
}

HarnoxRun BoardBehindLine::run(std::vector<std::string> arguments, const std::string& folder)
{
    frames_.clear();
    sentBefore_.clear();
    arguments.insert(arguments.end(), {"--port", peer_.devicePath()});
    std::atomic<bool> running = true;
    std::thread server([this, &running] { serve(running); });
    const HarnoxRun done = runHarnox(arguments, folder);
    running = false;
    server.join();
    return done;
}
