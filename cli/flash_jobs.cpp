#include "cli/flash_jobs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "cli/exit_status.h"
#include "cli/memory_reads.h"
#include "flash/flash_commands.h"
#include "flash/flash_image.h"
#include "flash/flash_pages.h"
#include "flash/flash_progress.h"
#include "flash/monitor_upload.h"
#include "flash/program_file.h"
#include "link/frames.h"
#include "platform/files.h"
#include "platform/interruption.h"

namespace {
constexpr int TailBytes = 3;
// Twenty-one reads with their tails.
constexpr int UploadReplyBytes = UploadBytes + 21 * TailBytes;

// Programming shows its bar from its first frame on, after any erase; the
// erase names each page as it begins. The sequences tell every step.
void showFlashProgress(Job& job, const FlashProgress& progress)
{
    if (progress.job == nullptr) return;
    if (std::string_view(progress.job) == "erasing") {
        if (!job.options.quiet) std::fprintf(stderr, "erasing page %02X\n", progress.page);
        return;
    }
    if (job.progress.label == nullptr) {
        startProgress(job.progress, progressStyleFor(stderr, job.options.quiet), stderr, progress.job,
                      progress.total);
    }
    updateProgress(job.progress, progress.done);
}

void followFlashProgress(Job& job)
{
    job.target.progressReceiver = [&job](const FlashProgress& progress) { showFlashProgress(job, progress); };
}

// An interrupted erase or programming leaves the board's flash as far as it came.
void sayHowFarFlashCame(Job& job)
{
    const FlashProgress progress = flashProgress(job.target);
    if (interruptionSignal() == 0 || progress.job == nullptr) return;
    const std::string_view running = progress.job;
    if (running == "erasing") {
        failOnTarget(job, "interrupted while erasing page %02X; the board's flash is now partly erased",
                     progress.page);
    } else if (running == "programming") {
        failOnTarget(job,
                     "interrupted while programming: %ld of %ld bytes written; the board's flash is now partly "
                     "written",
                     progress.done, progress.total);
    }
}

// The page register's region of each page the walk programs, in address order.
struct PageRegion {
    int32_t start;
    int32_t end;
    uint8_t page;
};
constexpr PageRegion pageRegions[] = {
    {0x0000, 0x8000, LowFlashPage}, {0x8000, 0xC000, WindowFlashPage}, {0xC000, 0x10000, HighFlashPage}};

// The last present cell from the present `cell` on and below `end`.
int32_t lastPresentCell(const FlashImage& image, int32_t cell, int32_t end)
{
    int32_t last = end - 1;
    while (last > cell && !isPresent(image.cells[last])) --last;
    return last;
}

// Reads back every present cell of the image from `from` to `to`, page by
// page, in the largest blocks the monitor reads, each from a present cell to
// the last one within its reach; names the first address that differs.
int verifyCells(Job& job, const std::string& path, int32_t from, int32_t to, ProgressStyle style)
{
    const FlashImage& image = job.target.flashImage;
    long checked = 0;
    startProgress(job.progress, style, stderr, "verifying",
                  presentCellsBelow(image, to) - presentCellsBelow(image, from));
    for (const PageRegion& region : pageRegions) {
        const int32_t end = region.end < to ? region.end : to;
        int32_t cell = std::min(nextPresentCell(image, region.start > from ? region.start : from), end);
        if (cell >= end) continue;
        if (!selectPageRegister(job, region.page)) return ExitTargetFailed;
        while (cell < end) {
            const int count = lastPresentCell(image, cell, std::min(cell + LargestReadBlock, end)) - cell + 1;
            if (!readMemoryBlock(job, static_cast<uint16_t>(cell), count)) return ExitTargetFailed;
            for (int i = 0; i < count; ++i) {
                const uint16_t wanted = image.cells[cell + i];
                if (!isPresent(wanted)) continue;
                const uint8_t read = job.target.targetState.dumpBytes[i];
                if (read != static_cast<uint8_t>(wanted)) {
                    finishProgress(job.progress);
                    failOnTarget(job, "verifying failed: %04X reads %02X, %s has %02X", cell + i, read, path.c_str(),
                                 static_cast<uint8_t>(wanted));
                    return ExitTargetFailed;
                }
                ++checked;
            }
            updateProgress(job.progress, checked);
            cell = std::min(nextPresentCell(image, cell + count), end);
        }
    }
    finishProgress(job.progress);
    return ExitSuccess;
}

// After an error tail the rest of the tail comes in Idle; then the block the
// board refused is read back, to name the byte that did not take its value.
void verifyRefusedBlock(Job& job, const std::string& path)
{
    const int32_t from = job.outcome.address;
    if (runCommand(job, [](FlashTarget&) {}, 2, "the rest of the error tail") != WaitEnd::Complete) return;
    const int32_t to = from + job.target.frames.WriteBlockFrame[3] + 1;
    verifyCells(job, path, from, to > FlashCellCount ? FlashCellCount : to, ProgressStyle::Silent);
}

// The outcome of a flash sequence that did not end as done, as a job's failure.
int failedSequence(Job& job)
{
    const Outcome& outcome = job.outcome;
    char message[512];
    switch (outcome.transaction) {
    case Transaction::LoadFile:
        describeLoadFault(job.target, outcome, message, sizeof message);
        std::fprintf(stderr, "harnox: %s\n", message);
        return ExitUsage;
    case Transaction::Programming:
        failOnTarget(job, "the board answered the block at %04X with error %02X; programming stopped",
                     outcome.address, outcome.code);
        return ExitTargetFailed;
    case Transaction::Upload:
        describeUploadFailure(job.target, outcome, message, sizeof message);
        failOnTarget(job, "%s", message);
        return ExitTargetFailed;
    default:
        if (outcome.kind == OutcomeKind::TimedOut) {
            failOnTarget(job, "the board did not finish the erase of page %02X in time; erasing stopped",
                         outcome.page);
        } else {
            failOnTarget(job, "the board answered the erase of page %02X with error %02X; erasing stopped",
                         outcome.page, outcome.code);
        }
        return ExitTargetFailed;
    }
}

int runFlashSequence(Job& job, void (*command)(FlashTarget&), const char* what)
{
    const WaitEnd end = runCommand(job, command, UntilOutcome, what);
    if (end == WaitEnd::Failed) return ExitTargetFailed;
    if (job.outcome.kind != OutcomeKind::Done) return failedSequence(job);
    return ExitSuccess;
}
} // namespace

int programJob(const JobOptions& options, const std::string& path, bool erase, bool verify)
{
    // The file is read once and checked before the target is touched; the
    // job programs the image so read.
    ProgramFileError error;
    const auto checked = std::make_unique<FlashImage>();
    if (!loadProgramFile(path.c_str(), *checked, error)) {
        char message[512];
        describeProgramFileError(path.c_str(), error, message, sizeof message);
        std::fprintf(stderr, "harnox: %s\n", message);
        return ExitUsage;
    }
    return withTarget(options, [&](Job& job) {
        job.target.flashImage = *checked;
        followFlashProgress(job);
        const int status = runFlashSequence(job, erase ? eraseAndProgramImage : programImage,
                                            "the replies to the programming frames");
        if (job.progress.label != nullptr) {
            if (status == ExitSuccess) updateProgress(job.progress, job.progress.total);
            finishProgress(job.progress);
        }
        sayHowFarFlashCame(job);
        if (job.outcome.transaction == Transaction::Programming && job.outcome.kind == OutcomeKind::BoardError) {
            verifyRefusedBlock(job, path);
        }
        if (status != ExitSuccess) return status;
        const long bytes = presentCellsBelow(job.target.flashImage, FlashCellCount);
        if (verify) {
            const int verified = verifyCells(job, path, 0, FlashCellCount, progressStyleFor(stderr, options.quiet));
            if (verified != ExitSuccess) return verified;
        }
        std::printf("%s: %ld bytes programmed%s\n", path.c_str(), bytes, verify ? " and verified" : "");
        return ExitSuccess;
    });
}

int eraseJob(const JobOptions& options, EraseKind kind)
{
    return withTarget(options, [&](Job& job) {
        followFlashProgress(job);
        int status = ExitSuccess;
        switch (kind) {
        case EraseKind::ProgramPages:
            status = runFlashSequence(job, deleteProgram, "the replies of the erase of pages 3C, 3E and 3F");
            break;
        case EraseKind::ParameterBlock:
            status = runFlashSequence(job, deleteParameterBlock, "the replies of the erase of page 3D");
            break;
        case EraseKind::AllFlash: {
            const char* what = "the erase of all flash";
            status = replyAccepted(job, runCommand(job, deleteAllFlash, TailBytes, what), what) ? ExitSuccess
                                                                                                 : ExitTargetFailed;
            break;
        }
        }
        sayHowFarFlashCame(job);
        constexpr const char* erased[] = {"pages 3C, 3E and 3F erased", "parameter block (page 3D) erased",
                                          "all flash but the monitor erased"};
        if (status == ExitSuccess) std::printf("%s\n", erased[static_cast<int>(kind)]);
        return status;
    });
}

int uploadJob(const JobOptions& options, const std::string& path)
{
    const std::string folder = folderOf(path);
    if (const char* refusal = folderRefusal(folder.c_str())) {
        std::fprintf(stderr, "harnox: %s: cannot write into %s: %s\n", path.c_str(), folder.c_str(), refusal);
        return ExitUsage;
    }
    return withTarget(options, [&](Job& job) {
        job.target.uploadFileName = path.c_str();
        startProgress(job.progress, progressStyleFor(stderr, options.quiet), stderr, "uploading", UploadBytes);
        followFlashProgress(job);
        const WaitEnd end = runCommand(job, uploadMonitor, UploadReplyBytes, "the monitor's memory F800-FFFF");
        if (end == WaitEnd::Failed) return ExitTargetFailed;
        const bool written = end == WaitEnd::Complete;
        if (!written && job.outcome.kind != OutcomeKind::FileFault) return failedSequence(job);
        updateProgress(job.progress, UploadBytes);
        finishProgress(job.progress);
        if (!written) {
            std::fprintf(stderr, "harnox: %s: the uploaded bytes could not be written: %s\n", path.c_str(),
                         std::strerror(job.outcome.systemError));
            return ExitUsage;
        }
        std::printf("%s: %d bytes from F800-FFFF\n", path.c_str(), static_cast<int>(UploadBytes));
        return ExitSuccess;
    });
}
