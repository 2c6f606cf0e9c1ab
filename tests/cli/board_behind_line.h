#pragma once
// A simulated board in the test's own process at the far end of a line
// peer, and harnox run against it as a user runs it: every frame harnox
// sends is answered by the board, which runs its program in between, and
// is kept, so that a test sees the frames on the line and the whole board
// before and after. The board is served on a thread of its own while
// harnox runs; the test touches it only between runs.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/board/monitor.h"
#include "tests/cli/harnox_run.h"
#include "tests/support/line_peer.h"

class BoardBehindLine {
public:
    BoardBehindLine();
    ~BoardBehindLine();

    Board& board() { return *board_; }
    // `harnox ARGUMENTS... --port DEVICE` in `folder`, to its end.
    HarnoxRun run(std::vector<std::string> arguments, const std::string& folder = "");
    // The frames of the last run, each as the monitor took it.
    const std::vector<Bytes>& frames() const { return frames_; }
    // Those of them that begin with `command`.
    std::vector<Bytes> framesOf(uint8_t command) const;
    // The bytes the board had sent before it answered the first frame that
    // begins with `command`; -1 when none did.
    long sentBeforeFirst(uint8_t command) const;

    // Called on the serving thread with each frame the board took, before
    // its answer goes out: what happens to the board just then.
    std::function<void(Board&, const Bytes&)> afterFrame;

private:
    void serve(const std::atomic<bool>& running);

    LinePeer peer_;
    std::unique_ptr<Board> board_;
    std::vector<Bytes> frames_;
    std::vector<long> sentBefore_;
};

// The bytes of one page's window in the board's flash, 0x3C to 0x3F.
uint8_t* boardPage(Board& board, uint8_t page);
