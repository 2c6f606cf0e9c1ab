#include "cli/checksum_jobs.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "cli/board_error.h"
#include "cli/exit_status.h"
#include "cli/image_read_back.h"
#include "cli/memory_reads.h"
#include "flash/flash_pages.h"
#include "flash/image_checksums.h"
#include "platform/interruption.h"

namespace {
constexpr uint8_t StatusRunning = 0x01;

// Why the sequence's outcome brought no checksums, in words.
std::string whyNoChecksums(const Job& job)
{
    const BoardChecksums& c = job.target.checksums;
    const Outcome& outcome = job.outcome;
    char text[200];
    if (outcome.transaction != Transaction::Checksums) {
        std::snprintf(text, sizeof text, "another sequence ended it");
    } else if (outcome.kind == OutcomeKind::TimedOut) {
        std::snprintf(text, sizeof text, "the checksum routine did not reach its end within %g s and was halted",
                      c.timeLimitMilliseconds / 1000.0);
    } else if (outcome.code != 0) {
        std::snprintf(text, sizeof text, "the board answered with %s", boardErrorText(outcome.code).c_str());
    } else if (c.stopStatus == StopStatusReset) {
        std::snprintf(text, sizeof text, "the board was reset while the checksum routine ran");
    } else {
        std::snprintf(text, sizeof text, "the checksum routine stopped with status %02X", c.stopStatus);
    }
    std::string why = text;
    if (c.registersLost) why += "; SP, X, Y and D are left as the routine had them";
    return why;
}

// The checksum sequence `command` to its outcome. The routine's run may take
// the time-out; the wait's own silence limit gives its halt room. False with
// `why` when it brought no checksums.
bool runChecksumSequence(Job& job, const std::function<void(FlashTarget&)>& command, std::string& why)
{
    const double timeout = job.options.timeoutSeconds;
    job.target.checksums.timeLimitMilliseconds = std::max(1, static_cast<int>(timeout * 1000));
    job.options.timeoutSeconds = timeout + std::max(timeout, 1.0);
    const WaitEnd end = runCommand(job, command, UntilOutcome, "the checksums computed on the board");
    job.options.timeoutSeconds = timeout;
    if (end == WaitEnd::Failed) {
        why = "the board did not answer";
        return false;
    }
    if (job.outcome.transaction == Transaction::Checksums && job.outcome.kind == OutcomeKind::Done) return true;
    why = whyNoChecksums(job);
    return false;
}

// Bytes found as they should be by their checksums, shown as the read-back shows what it verified.
void showVerified(Job& job, long bytes)
{
    startProgress(job.progress, progressStyleFor(stderr, job.options.quiet), stderr, "verifying", bytes);
    updateProgress(job.progress, bytes);
    finishProgress(job.progress);
}
} // namespace

bool computeBoardChecksums(Job& job, const std::vector<ChecksumRange>& ranges, bool keepLoaded)
{
    std::string why;
    if (job.wakeUpStatus == StatusRunning) {
        why = "the program is running";
    } else {
        job.target.checksums.area = job.options.workArea;
        job.target.checksums.ranges = ranges;
        const auto start = [keepLoaded](FlashTarget& target) { startBoardChecksums(target, keepLoaded); };
        if (runChecksumSequence(job, start, why)) return true;
    }
    if (interruptionSignal() == 0) {
        failOnTarget(job, "the checksums could not be computed on the board: %s; reading back instead", why.c_str());
    }
    return false;
}

bool putBackBoardWorkArea(Job& job)
{
    if (!job.target.checksums.loaded) return true;
    std::string why;
    if (runChecksumSequence(job, putBackWorkArea, why)) return true;
    if (interruptionSignal() == 0) failOnTarget(job, "the work area could not be put back: %s", why.c_str());
    return false;
}

std::optional<int> verifyByChecksums(Job& job, const FlashImage& image, const std::string& path)
{
    const std::vector<CellRun> runs = presentRuns(image);
    if (!computeBoardChecksums(job, boardRanges(runs), false)) return std::nullopt;
    // A region is read back where a run's checksum differs, to name the
    // first byte that does; below RAM no checksum reaches.
    bool differs[std::size(cellRegions)] = {};
    for (size_t i = 0; i < runs.size(); ++i) {
        if (job.target.checksums.results[i] == imageCrc(image, runs[i])) continue;
        differs[&regionOfCell(runs[i].first) - cellRegions] = true;
    }
    std::vector<CellRun> readBack;
    if (!differs[0] && nextPresentCell(image, 0, BoardRamStart) < BoardRamStart) readBack.push_back({0, BoardRamStart});
    for (size_t region = 0; region < std::size(cellRegions); ++region) {
        if (differs[region]) readBack.push_back({cellRegions[region].first, cellRegions[region].end});
    }
    if (readBack.empty()) {
        showVerified(job, presentCellsBelow(image, ImageCellCount));
        return ExitSuccess;
    }
    const ProgressStyle style = progressStyleFor(stderr, job.options.quiet);
    return withPageRegisterKept(job, [&](Job& kept) {
        for (const CellRun& cells : readBack) {
            const int status = readBackImage(kept, image, path, cells.first, cells.end, style);
            if (status != ExitSuccess) return status;
        }
        return ExitSuccess;
    });
}

namespace {
// The program pages in the order of their erase.
std::vector<uint8_t> programPages(bool parameterBlock)
{
    std::vector<uint8_t> pages = {WindowFlashPage, LowFlashPage, HighFlashPage};
    if (parameterBlock) pages.push_back(ParameterBlockPage);
    return pages;
}

uint8_t pageBit(uint8_t page) { return static_cast<uint8_t>(1u << (page - WindowFlashPage)); }

// The cells a plan's page stands for.
CellRange plannedCells(uint8_t page)
{
    return page == RamPage ? CellRange{BoardRamStart, FlashPageBytes} : pageCells(page);
}

// What the job does, told as it takes it ("page 3E unchanged"), but with --quiet.
void tell(const Job& job, const char* format, uint8_t page)
{
    if (job.options.quiet) return;
    std::fprintf(stderr, format, page);
    std::fputc('\n', stderr);
}

// Programs what `plan` leaves of `image`: the pages it keeps passed over, the
// others programmed, erased first where they differ.
int programPlan(Job& job, const FlashImage& image, const std::string& path, const std::vector<PagePlan>& plan,
                ProgramStep program)
{
    FlashTarget& target = job.target;
    target.flashImage = image;
    keepPlannedCells(target.flashImage, plan);
    target.keptPages = 0;
    bool erase = false;
    for (const PagePlan& page : plan) {
        if (page.page == RamPage) continue;
        if (page.state == PageState::Differs) {
            erase = true;
        } else {
            target.keptPages = static_cast<uint8_t>(target.keptPages | pageBit(page.page));
        }
    }
    if (!erase && presentCellsBelow(target.flashImage, ImageCellCount) == 0) return ExitSuccess;
    return program(job, path, erase);
}

// What verifying a programmed page checks: the whole page when it was erased
// (or found erased), else only the file's runs in it; the RAM by its runs.
struct PageCheck {
    uint8_t page;
    std::vector<CellRun> runs;
};

std::vector<PageCheck> pageChecks(const FlashImage& image, const std::vector<PagePlan>& plan, bool erased)
{
    const std::vector<CellRun> fileRuns = presentRuns(image);
    std::vector<PageCheck> checks;
    for (const PagePlan& page : plan) {
        if (page.state == PageState::Unchanged) continue;
        PageCheck check{page.page, {}};
        const CellRange cells = plannedCells(page.page);
        if (erased && page.page != RamPage) {
            check.runs.push_back(erasedCells(page.page));
        } else {
            for (const CellRun& run : fileRuns) {
                if (run.first >= cells.first && run.first < cells.end) check.runs.push_back(run);
            }
        }
        checks.push_back(check);
    }
    return checks;
}

// The programmed pages checked by their checksums. A page that only looked
// erased is erased and programmed once, and checked again; a page that
// differs otherwise is read back to name its first differing byte. Without
// checksums everything programmed is read back.
int verifyProgrammed(Job& job, const FlashImage& image, const std::string& path, std::vector<PagePlan> plan,
                     bool byChecksums, bool erased, ProgramStep program, long programmed)
{
    const ProgressStyle style = progressStyleFor(stderr, job.options.quiet);
    for (bool firstRound = true;; firstRound = false) {
        const std::vector<PageCheck> checks = pageChecks(image, plan, erased);
        std::vector<CellRun> runs;
        for (const PageCheck& check : checks) runs.insert(runs.end(), check.runs.begin(), check.runs.end());
        if (!byChecksums || !computeBoardChecksums(job, boardRanges(runs), true)) {
            if (job.waitFailed) return ExitTargetFailed;
            return readBackImage(job, job.target.flashImage, path, 0, ImageCellCount, style);
        }
        const std::vector<uint32_t>& results = job.target.checksums.results;
        std::vector<uint8_t> redo;
        size_t at = 0;
        for (const PageCheck& check : checks) {
            bool differs = false;
            for (const CellRun& run : check.runs) differs = results[at++] != imageCrc(image, run) || differs;
            if (!differs) continue;
            const auto planned =
                std::find_if(plan.begin(), plan.end(), [&](const PagePlan& p) { return p.page == check.page; });
            if (firstRound && erased && planned->state == PageState::Erased) {
                redo.push_back(check.page);
                continue;
            }
            const CellRange cells = plannedCells(check.page);
            const int status = readBackImage(job, image, path, cells.first, cells.end, style);
            if (status != ExitSuccess) return status;
            if (check.page == RamPage) {
                failOnTarget(job, "verifying failed: the RAM does not hold the file's bytes");
            } else {
                failOnTarget(job, "verifying failed: page %02X does not hold the file's bytes and erased FF elsewhere",
                             check.page);
            }
            return ExitTargetFailed;
        }
        if (redo.empty()) {
            showVerified(job, programmed);
            return ExitSuccess;
        }
        for (PagePlan& page : plan) {
            const bool again = std::find(redo.begin(), redo.end(), page.page) != redo.end();
            if (again) failOnTarget(job, "page %02X looked erased but is not; erasing and programming it", page.page);
            page.state = again ? PageState::Differs : PageState::Unchanged;
        }
        const int status = programPlan(job, image, path, plan, program);
        if (status != ExitSuccess) return status;
    }
}

// Each program page whole and the RAM's runs, by their checksums; every page
// erased and programmed when the checksums could not be had. False when
// they could not.
bool planByChecksums(Job& job, const FlashImage& image, const std::vector<uint8_t>& pages,
                     std::vector<PagePlan>& plan)
{
    std::vector<CellRun> runs;
    for (const uint8_t page : pages) runs.push_back(erasedCells(page));
    const std::vector<CellRun> ram = ramRuns(image);
    runs.insert(runs.end(), ram.begin(), ram.end());
    if (!computeBoardChecksums(job, boardRanges(runs), true)) return false;
    const std::vector<uint32_t>& results = job.target.checksums.results;
    plan = planPages(image, pages, results);
    if (!ram.empty()) plan.push_back(planRam(image, ram, &results[pages.size()]));
    return true;
}
} // namespace

int programChangedPages(Job& job, const FlashImage& image, const std::string& path, const ProgramChoices& choices,
                        ProgramStep program)
{
    job.target.parameterBlock = choices.parameterBlock;
    const std::vector<uint8_t> pages = programPages(choices.parameterBlock);
    std::vector<PagePlan> plan;
    for (const uint8_t page : pages) plan.push_back({page, choices.erase ? PageState::Differs : PageState::Erased});
    if (!ramRuns(image).empty()) plan.push_back({RamPage, PageState::Differs});
    const bool byChecksums = !choices.erase || choices.force || planByChecksums(job, image, pages, plan);
    if (job.waitFailed) return ExitTargetFailed;
    long unchanged = 0;
    for (const PagePlan& page : plan) {
        if (page.state != PageState::Unchanged) continue;
        if (page.page != RamPage) tell(job, "page %02X unchanged", page.page);
        const CellRange cells = plannedCells(page.page);
        unchanged += presentCellsBelow(image, cells.end) - presentCellsBelow(image, cells.first);
    }
    int status = programPlan(job, image, path, plan, program);
    const long programmed = presentCellsBelow(job.target.flashImage, ImageCellCount);
    if (status == ExitSuccess && choices.verify && programmed > 0) {
        status = verifyProgrammed(job, image, path, plan, byChecksums, choices.erase, program, programmed);
    }
    const bool putBack = job.waitFailed || putBackBoardWorkArea(job);
    if (status != ExitSuccess) return status;
    if (!putBack) return ExitTargetFailed;
    if (programmed == 0) {
        std::printf("%s: %ld bytes unchanged\n", path.c_str(), unchanged);
        return ExitSuccess;
    }
    std::printf("%s: %ld bytes programmed%s", path.c_str(), programmed, choices.verify ? " and verified" : "");
    if (unchanged > 0) std::printf(", %ld unchanged", unchanged);
    std::printf("\n");
    return ExitSuccess;
}
