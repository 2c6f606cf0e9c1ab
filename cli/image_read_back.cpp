#include "cli/image_read_back.h"

#include <algorithm>
#include <cstdio>

#include "cli/exit_status.h"
#include "cli/memory_reads.h"
#include "flash/flash_image.h"

namespace {
// The last present cell from the present `cell` on and below `end`.
int32_t lastPresentCell(const FlashImage& image, int32_t cell, int32_t end)
{
    int32_t last = end - 1;
    while (last > cell && !isPresent(image.cells[last])) --last;
    return last;
}

// A cell by the name the file gave it: its page and offset when the file
// named it so, or when it has no 16-bit address; else that address.
void nameCell(const FlashImage& image, int32_t cell, char (&text)[8])
{
    const PageOffset place = pageOffsetOfCell(cell);
    const uint64_t bit = uint64_t{1} << (cell % 64);
    const bool pageOnly = cell >= FlashCellCount || ((image.givenByPage[cell / 64] & bit) != 0 &&
                                                     (image.givenByAddress[cell / 64] & bit) == 0);
    if (place.page != 0 && pageOnly) {
        pageOffsetText(place.page, place.offset, text);
    } else {
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(cell));
    }
}
} // namespace

int readBackImage(Job& job, const FlashImage& image, const std::string& path, int32_t from, int32_t to,
                  ProgressStyle style)
{
    long checked = 0;
    const long total = presentCellsBelow(image, to) - presentCellsBelow(image, from);
    startProgress(job.progress, style, stderr, "verifying", total);
    for (const CellRegion& region : cellRegions) {
        const int32_t start = std::max(region.first, from);
        const int32_t end = std::min(region.end, to);
        if (start >= end) continue;
        int32_t cell = nextPresentCell(image, start, end);
        if (cell == end) continue;
        if (!selectPageRegister(job, region.page)) return ExitTargetFailed;
        while (cell < end) {
            const int count = lastPresentCell(image, cell, std::min(cell + LargestReadBlock, end)) - cell + 1;
            if (!readMemoryBlock(job, boardAddressOfCell(cell), count)) return ExitTargetFailed;
            for (int i = 0; i < count; ++i) {
                const uint16_t wanted = image.cells[cell + i];
                if (!isPresent(wanted)) continue;
                const uint8_t read = job.target.targetState.dumpBytes[i];
                if (read != cellValue(wanted)) {
                    finishProgress(job.progress);
                    char name[8];
                    nameCell(image, cell + i, name);
                    failOnTarget(job, "verifying failed: %s reads %02X, %s has %02X", name, read, path.c_str(),
                                 cellValue(wanted));
                    return ExitTargetFailed;
                }
                ++checked;
            }
            updateProgress(job.progress, checked);
            cell = nextPresentCell(image, cell + count, end);
        }
    }
    finishProgress(job.progress);
    return ExitSuccess;
}
