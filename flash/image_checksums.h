#pragma once
// What a job asks of the board's checksums for an image, and what their
// results say. `verify` checks the runs of the file's bytes. `program`
// checks each page the file touches whole, against what the page will hold
// after programming (the file's bytes, erased FF elsewhere): a page that
// holds that already is neither erased nor programmed, a page that is erased
// is programmed without an erase, the others are erased and programmed. The
// decision is made for a whole page, the erase's unit, never for a part.

#include <cstdint>
#include <vector>

#include "flash/board_checksums.h"
#include "flash/flash_image.h"

// Cells of one region of the image, [first, end).
struct CellRun {
    int32_t first;
    int32_t end;
};

// The runs of present cells of the image's RAM and flash, each within one
// region and one page; the register block and what lies below RAM are left
// to the read-back.
std::vector<CellRun> presentRuns(const FlashImage& image);
// The cells of `page` that its erase reaches: page 3F but for the monitor's F800-FFFF.
CellRun erasedCells(uint8_t page);
// Where the routine reads `run`: the page selected, its 16-bit address and length.
ChecksumRange boardRange(const CellRun& run);
std::vector<ChecksumRange> boardRanges(const std::vector<CellRun>& runs);

// The CRC-32 of `run` as the image leaves it: its bytes, FF where it sets none.
uint32_t imageCrc(const FlashImage& image, const CellRun& run);
// The CRC-32 of `run` erased.
uint32_t erasedCrc(const CellRun& run);

enum class PageState : uint8_t {
    Unchanged, // holds what the image puts there
    Erased,    // erased: programmed without an erase
    Differs,   // erased and programmed
};
// The RAM that the image sets stands in a plan as a page of its own, which
// takes no erase: unchanged when each of its runs holds the image's bytes.
constexpr uint8_t RamPage = 0;
struct PagePlan {
    uint8_t page; // 3C-3F, or RamPage
    PageState state;
};

// The image's runs in RAM, of presentRuns.
std::vector<CellRun> ramRuns(const FlashImage& image);
// The RAM by the checksums of its runs, `results` in their order.
PagePlan planRam(const FlashImage& image, const std::vector<CellRun>& runs, const uint32_t* results);

// The pages 3C-3F that the image sets a byte of, in page order (3D only
// with `parameterBlock`).
std::vector<uint8_t> pagesTouched(const FlashImage& image, bool parameterBlock);
// Each page by its checksum over its erasedCells, in the order of `pages`.
std::vector<PagePlan> planPages(const FlashImage& image, const std::vector<uint8_t>& pages,
                                const std::vector<uint32_t>& results);
// The image's cells that programming `plan` writes: every page but the
// unchanged ones, the RAM unless it is unchanged, and the cells below RAM.
void keepPlannedCells(FlashImage& image, const std::vector<PagePlan>& plan);
