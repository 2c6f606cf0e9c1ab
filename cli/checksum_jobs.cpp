#include "cli/checksum_jobs.h"

#include <algorithm>
#include <cstdio>

#include "cli/board_error.h"
#include "cli/exit_status.h"
#include "cli/image_read_back.h"
#include "cli/memory_reads.h"
#include "flash/image_checksums.h"
#include "platform/interruption.h"

namespace {
constexpr uint8_t StatusRunning = 0x01;
constexpr uint8_t StatusReset = 0x0C;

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
    } else if (c.stopStatus == StatusReset) {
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
    std::vector<CellRun> readBack;
    if (nextPresentCell(image, 0, BoardRamStart) < BoardRamStart) readBack.push_back({0, BoardRamStart});
    for (size_t i = 0; i < runs.size(); ++i) {
        if (job.target.checksums.results[i] == imageCrc(image, runs[i])) continue;
        const CellRegion& region = regionOfCell(runs[i].first);
        if (readBack.empty() || readBack.back().end <= region.first) readBack.push_back({region.first, region.end});
    }
    if (readBack.empty()) return ExitSuccess;
    const ProgressStyle style = progressStyleFor(stderr, job.options.quiet);
    return withPageRegisterKept(job, [&](Job& kept) {
        for (const CellRun& cells : readBack) {
            const int status = readBackImage(kept, image, path, cells.first, cells.end, style);
            if (status != ExitSuccess) return status;
        }
        return ExitSuccess;
    });
}
