// harnox-sim's monitor on any bytes as command frames: every complete frame
// is answered with a reply that ends with a tail and its prompt, nothing is
// answered before a frame is complete, and the monitor's own code
// (0xF800-0xFFFF) never changes, whatever is written, programmed or erased.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "fuzz/monitor_code_image.h"
#include "fuzz/monitor_frames.h"
#include "sim/board/monitor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Board board;
    static const MonitorCodeImage monitorCode;
    powerOnBoard(board);
    uint8_t frame[MaxFrameLength];
    int have = 0;
    for (size_t i = 0; i < size; ++i) {
        frame[have++] = data[i];
        monitorReceive(board, data[i]);
        const int length = monitorFrameLength(frame, have);
        const bool complete = length < 0 || (length > 0 && have == length);
        if (!complete) {
            FUZZ_CHECK(board.reply.count == 0);
            continue;
        }
        FUZZ_CHECK(endsWithTail(board.reply.bytes, board.reply.count));
        board.reply.count = 0;
        have = 0;
    }
    FUZZ_CHECK(std::memcmp(&board.memory.flash[FixedHighPage][MonitorOffset], monitorCode.bytes, MonitorCodeSize) == 0);
    return 0;
}
