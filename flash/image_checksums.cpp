#include "flash/image_checksums.h"

#include <algorithm>

#include "flash/crc32.h"
#include "flash/flash_pages.h"
#include "flash/work_area.h"

namespace {
constexpr int32_t MonitorCell = 0xF800;
constexpr uint8_t Erased = 0xFF;
constexpr int32_t FlashStartCell = 0x4000;

// The pages' cells in the order of the image's cells, so that a run is cut
// where a page ends.
constexpr uint8_t pageOrder[] = {LowFlashPage, WindowFlashPage, HighFlashPage, ParameterBlockPage};

int32_t pageEndAfter(int32_t cell)
{
    for (const uint8_t page : pageOrder) {
        const CellRange cells = pageCells(page);
        if (cell >= cells.first && cell < cells.end) return cells.end;
    }
    return FlashStartCell;
}
} // namespace

std::vector<CellRun> presentRuns(const FlashImage& image)
{
    std::vector<CellRun> runs;
    int32_t cell = nextPresentCell(image, BoardRamStart);
    while (cell < ImageCellCount) {
        const int32_t limit = std::min(regionOfCell(cell).end, pageEndAfter(cell));
        int32_t end = cell + 1;
        while (end < limit && isPresent(image.cells[end])) ++end;
        runs.push_back({cell, end});
        cell = nextPresentCell(image, end);
    }
    return runs;
}

CellRun erasedCells(uint8_t page)
{
    const CellRange cells = pageCells(page);
    return {cells.first, page == HighFlashPage ? MonitorCell : cells.end};
}

ChecksumRange boardRange(const CellRun& run)
{
    return {regionOfCell(run.first).page, boardAddressOfCell(run.first), static_cast<uint16_t>(run.end - run.first)};
}

std::vector<ChecksumRange> boardRanges(const std::vector<CellRun>& runs)
{
    std::vector<ChecksumRange> ranges;
    for (const CellRun& run : runs) ranges.push_back(boardRange(run));
    return ranges;
}

uint32_t imageCrc(const FlashImage& image, const CellRun& run)
{
    Crc32 crc;
    for (int32_t cell = run.first; cell < run.end; ++cell) {
        crc.add(isPresent(image.cells[cell]) ? cellValue(image.cells[cell]) : Erased);
    }
    return crc.value();
}

uint32_t erasedCrc(const CellRun& run)
{
    Crc32 crc;
    for (int32_t cell = run.first; cell < run.end; ++cell) crc.add(Erased);
    return crc.value();
}

std::vector<uint8_t> pagesTouched(const FlashImage& image, bool parameterBlock)
{
    std::vector<uint8_t> pages;
    for (uint8_t page = WindowFlashPage; page <= HighFlashPage; ++page) {
        if (page == ParameterBlockPage && !parameterBlock) continue;
        const CellRange cells = pageCells(page);
        if (nextPresentCell(image, cells.first, cells.end) < cells.end) pages.push_back(page);
    }
    return pages;
}

std::vector<PagePlan> planPages(const FlashImage& image, const std::vector<uint8_t>& pages,
                                const std::vector<uint32_t>& results)
{
    std::vector<PagePlan> plan;
    for (size_t i = 0; i < pages.size(); ++i) {
        const CellRun cells = erasedCells(pages[i]);
        const PageState state = results[i] == imageCrc(image, cells)  ? PageState::Unchanged
                                : results[i] == erasedCrc(cells) ? PageState::Erased
                                                                 : PageState::Differs;
        plan.push_back({pages[i], state});
    }
    return plan;
}

std::vector<CellRun> ramRuns(const FlashImage& image)
{
    std::vector<CellRun> runs = presentRuns(image);
    runs.erase(std::find_if(runs.begin(), runs.end(), [](const CellRun& run) { return run.first >= FlashStartCell; }),
               runs.end());
    return runs;
}

PagePlan planRam(const FlashImage& image, const std::vector<CellRun>& runs, const uint32_t* results)
{
    for (size_t i = 0; i < runs.size(); ++i) {
        if (results[i] != imageCrc(image, runs[i])) return {RamPage, PageState::Differs};
    }
    return {RamPage, PageState::Unchanged};
}

void keepPlannedCells(FlashImage& image, const std::vector<PagePlan>& plan)
{
    for (const PagePlan& page : plan) {
        if (page.state != PageState::Unchanged) continue;
        if (page.page == RamPage) {
            dropCells(image, BoardRamStart, FlashStartCell);
            continue;
        }
        const CellRange cells = pageCells(page.page);
        dropCells(image, cells.first, cells.end);
    }
}
