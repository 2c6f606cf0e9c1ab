#include "views/source_line_ranges.h"

#include "symbols/symbol_table.h"

// A row's range ends where the next row of its sequence starts; the last row
// of a sequence marks its end and names no line.
std::vector<CodeRange> sourceLineRanges(const SymbolTable& table)
{
    std::vector<CodeRange> ranges;
    const std::vector<LineRow>& rows = table.rows;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i].endSequence || rows[i + 1].address <= rows[i].address) continue;
        ranges.push_back({rows[i].address, rows[i + 1].address});
    }
    return ranges;
}
