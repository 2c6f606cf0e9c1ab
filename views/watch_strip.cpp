#include "views/watch_strip.h"

#include <algorithm>
#include <string>

#include "link/target.h"

namespace {
constexpr int BytesPerRow = 32;
constexpr int RowHeight = 16;

int rowsOf(const WatchedValue& value) { return (value.size + BytesPerRow - 1) / BytesPerRow; }
} // namespace

int watchStripHeight(const WatchList& watches)
{
    int rows = 0;
    for (const WatchedValue& value : watches.values) rows += rowsOf(value);
    return rows == 0 ? 0 : (rows + 1) * RowHeight;
}

// Before the first read the bytes show as "--".
void paintWatchStrip(const Target& target, PaintContext& context, int top, int left)
{
    const WatchList& watches = target.watches;
    int y = top;
    for (size_t i = 0; i < watches.values.size(); ++i) {
        const WatchedValue& value = watches.values[i];
        const std::string line = watchedValueLine(value, watches.bytes[i].data());
        const size_t bytesStart = value.name.size() + 3;
        for (int row = 0; row < rowsOf(value); ++row) {
            y += RowHeight;
            const size_t from = bytesStart + static_cast<size_t>(row) * BytesPerRow * 3;
            std::string text = row == 0 ? line.substr(0, bytesStart) : std::string(bytesStart, ' ');
            text += line.substr(from, std::min<size_t>(BytesPerRow * 3 - 1, line.size() - from));
            if (!watches.read) {
                for (size_t k = bytesStart; k < text.size(); ++k) {
                    if (text[k] != ' ') text[k] = '-';
                }
            }
            context.textOut(left, y, text.c_str(), static_cast<int>(text.size()));
        }
    }
}
