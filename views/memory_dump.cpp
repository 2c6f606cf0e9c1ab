#include "views/memory_dump.h"

#include <cstring>

#include "decoder/hex_text.h"
#include "link/target.h"

namespace {
constexpr int BytesPerRow = 40;
constexpr int DumpX = 20;
} // namespace

void paintMemoryDump(const Target& target, PaintContext& context)
{
    const TargetState& ts = target.targetState;
    const int count = ts.dumpCount;
    if (count == 0) return;
    int y = 484;
    int i = 0;
    while (i < count) {
        char row[BytesPerRow * 3 + 1];
        int length = 0;
        for (int n = 0; n < BytesPerRow && i < count; ++n, ++i) {
            std::memcpy(&row[length], hexByteText(ts.dumpBytes[i]), 2);
            row[length + 2] = ' ';
            length += 3;
        }
        row[length] = '\0';
        y += 16;
        context.textOut(DumpX, y, row, length);
    }
}
