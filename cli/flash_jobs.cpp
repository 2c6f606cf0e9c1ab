#include "cli/flash_jobs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "cli/banked_address.h"
#include "cli/board_error.h"
#include "cli/checksum_jobs.h"
#include "cli/exit_status.h"
#include "cli/image_read_back.h"
#include "cli/memory_reads.h"
#include "cli/work_area_argument.h"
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

// After an error tail the rest of the tail comes in Idle; then the block the
// board refused is read back, to name the byte that did not take its value.
// A job told not to verify reads nothing back.
void verifyRefusedBlock(Job& job, const std::string& path)
{
    // The walk's cursor stands just past the block it sent last.
    const int32_t to = job.target.flashImage.programmingCursor;
    if (runCommand(job, [](FlashTarget&) {}, 2, "the rest of the error tail") != WaitEnd::Complete) return;
    const int32_t from = to - (job.target.frames.WriteBlockFrame[3] + 1);
    readBackImage(job, job.target.flashImage, path, from, to, ProgressStyle::Silent);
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
        failOnTarget(job, "the board answered the block at %04X with %s; programming stopped", outcome.address,
                     boardErrorText(outcome.code).c_str());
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
            failOnTarget(job, "the board answered the erase of page %02X with %s; erasing stopped", outcome.page,
                         boardErrorText(outcome.code).c_str());
        }
        return ExitTargetFailed;
    }
}

int runFlashSequence(Job& job, void (*command)(FlashTarget&), const char* what)
{
    const WaitEnd end = runCommand(job, command, UntilOutcome, what);
    if (end == WaitEnd::Failed) return ExitTargetFailed;
    // A board that did not finish an erase in time is silent: nothing more
    // goes to it, not even the page register put back.
    if (job.outcome.kind == OutcomeKind::TimedOut) job.waitFailed = true;
    if (job.outcome.kind != OutcomeKind::Done) return failedSequence(job);
    return ExitSuccess;
}

// Programs the target's image, erased first with `erase`, with its progress.
int runProgramming(Job& job, bool erase)
{
    followFlashProgress(job);
    const int status =
        runFlashSequence(job, erase ? eraseAndProgramImage : programImage, "the replies to the programming frames");
    if (job.progress.label != nullptr) {
        if (status == ExitSuccess) updateProgress(job.progress, job.progress.total);
        finishProgress(job.progress);
    }
    sayHowFarFlashCame(job);
    return status;
}

// The same, and a block the board refused read back to name the byte.
int programTargetImage(Job& job, const std::string& path, bool erase)
{
    const int status = runProgramming(job, erase);
    if (job.outcome.transaction == Transaction::Programming && job.outcome.kind == OutcomeKind::BoardError) {
        verifyRefusedBlock(job, path);
    }
    return status;
}

// The file read and checked before the target is touched; null after a
// message. Page 3D is taken only with `parameterBlock`.
std::unique_ptr<FlashImage> loadImage(const std::string& path, bool parameterBlock)
{
    ProgramFileError error;
    auto image = std::make_unique<FlashImage>();
    if (loadProgramFile(path.c_str(), *image, error, parameterBlock)) return image;
    char message[512];
    describeProgramFileError(path.c_str(), error, message, sizeof message);
    const bool pageThreeD = error.elfFile ? error.elf.fault == ElfFault::ParameterBlock
                                          : error.records.fault == SRecordFault::ParameterBlock;
    std::fprintf(stderr, "harnox: %s%s\n", message,
                 pageThreeD ? " Give --parameter-block to erase and program it too." : "");
    return nullptr;
}
} // namespace

namespace {
// Programs the image the target holds, after the erase and before the
// read-back that `choices` ask for; without a read-back nothing is read.
int programOnTarget(Job& job, const std::string& path, const ProgramChoices& choices)
{
    if (!choices.verify) return runProgramming(job, choices.erase);
    const int status = programTargetImage(job, path, choices.erase);
    if (status != ExitSuccess) return status;
    return readBackImage(job, job.target.flashImage, path, 0, ImageCellCount,
                         progressStyleFor(stderr, job.options.quiet));
}

int eraseOnTarget(Job& job, EraseKind kind)
{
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
    return status;
}
} // namespace

// The erase and the programming select the pages they work on; the page
// register is put back as the job found it.
int programJob(const JobOptions& options, const std::string& path, const ProgramChoices& choices)
{
    const std::unique_ptr<FlashImage> checked = loadImage(path, choices.parameterBlock);
    if (checked == nullptr) return ExitUsage;
    JobOptions settled = options;
    if (!settleWorkArea("program", settled, *checked)) return ExitUsage;
    const bool byChecksums = hasWorkArea(settled.workArea);
    return withTarget(settled, [&](Job& job) {
        // With a work area the pages' checksums decide, and the job tells what it did itself.
        const int status = withPageRegisterKept(job, [&](Job& kept) {
            if (byChecksums) return programChangedPages(kept, *checked, path, choices, programTargetImage);
            kept.target.flashImage = *checked;
            kept.target.parameterBlock = choices.parameterBlock;
            return programOnTarget(kept, path, choices);
        });
        if (status == ExitSuccess && !byChecksums) {
            std::printf("%s: %ld bytes programmed%s\n", path.c_str(), presentCellsBelow(*checked, ImageCellCount),
                        choices.verify ? " and verified" : "");
        }
        return status;
    });
}

int eraseJob(const JobOptions& options, EraseKind kind)
{
    return withTarget(options, [&](Job& job) {
        const int status = withPageRegisterKept(job, [&](Job& kept) { return eraseOnTarget(kept, kind); });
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

int verifyJob(const JobOptions& options, const std::string& path)
{
    const std::unique_ptr<FlashImage> image = loadImage(path, true);
    if (image == nullptr) return ExitUsage;
    JobOptions settled = options;
    if (!settleWorkArea("verify", settled, *image)) return ExitUsage;
    const bool byChecksums = hasWorkArea(settled.workArea);
    return withTarget(settled, [&](Job& job) {
        std::optional<int> checked;
        if (byChecksums) checked = verifyByChecksums(job, *image, path);
        const int status = checked ? *checked : withPageRegisterKept(job, [&](Job& kept) {
            return readBackImage(kept, *image, path, 0, ImageCellCount, progressStyleFor(stderr, options.quiet));
        });
        if (status == ExitSuccess) {
            std::printf("%s: %ld bytes verified\n", path.c_str(), presentCellsBelow(*image, ImageCellCount));
        }
        return status;
    });
}

namespace {
// Page 3F ends where the monitor's own region, F800-FFFF, begins.
constexpr int MonitorOffsetInHighPage = 0xF800 - 0xC000;

// Each page through the window, with the page selected, into `pages`.
bool readPages(Job& job, std::vector<PageContents>& pages)
{
    long total = 0;
    for (const PageContents& page : pages) total += page.size;
    startProgress(job.progress, progressStyleFor(stderr, job.options.quiet), stderr, "reading", total);
    long done = 0;
    for (PageContents& page : pages) {
        if (!selectPageRegister(job, page.page)) return false;
        for (int offset = 0; offset < page.size; offset += LargestReadBlock) {
            const int count = std::min(LargestReadBlock, page.size - offset);
            if (!readMemoryBlock(job, static_cast<uint16_t>(PageWindowStart + offset), count, page.page)) return false;
            std::memcpy(&page.bytes[static_cast<size_t>(offset)], job.target.targetState.dumpBytes,
                        static_cast<size_t>(count));
            done += count;
            updateProgress(job.progress, done);
        }
    }
    finishProgress(job.progress);
    return true;
}

// The whole of `contents` in the place of the file at `path`, through a
// temporary file beside it; false, with errno and nothing left behind, when
// it could not be written.
bool replaceWith(const std::string& path, const std::string& contents)
{
    std::string temporary;
    const FileHandle file = createTemporaryFileBeside(path.c_str(), temporary);
    if (file == NoFile) return false;
    bool written = writeFileBytes(file, reinterpret_cast<const uint8_t*>(contents.data()),
                                  static_cast<int>(contents.size())) &&
                   flushFileToDisk(file);
    written = closeFile(file) && written;
    written = written && replaceFile(temporary.c_str(), path.c_str());
    if (!written) {
        const int error = errno;
        removeFile(temporary.c_str());
        errno = error;
    }
    return written;
}
} // namespace

int readJob(const JobOptions& options, const std::string& path, const std::vector<uint8_t>& pageList,
            PageFileFormat format)
{
    const std::string folder = folderOf(path);
    if (const char* refusal = folderRefusal(folder.c_str())) {
        std::fprintf(stderr, "harnox: %s: cannot write into %s: %s\n", path.c_str(), folder.c_str(), refusal);
        return ExitUsage;
    }
    std::vector<PageContents> pages;
    std::string names;
    for (uint8_t page = FirstFlashPage; page <= LastFlashPage; ++page) {
        if (!pageList.empty() && std::find(pageList.begin(), pageList.end(), page) == pageList.end()) continue;
        const int size = page == HighFlashPage ? MonitorOffsetInHighPage : PageFilePageBytes;
        pages.push_back({page, size, std::vector<uint8_t>(static_cast<size_t>(size))});
        char name[4];
        std::snprintf(name, sizeof name, " %02X", page);
        names += name;
    }
    return withTarget(options, [&](Job& job) {
        const int status = withPageRegisterKept(
            job, [&](Job& kept) { return readPages(kept, pages) ? ExitSuccess : ExitTargetFailed; });
        if (status != ExitSuccess) return status;
        const std::string contents = pageFileContents(pages, format);
        if (!replaceWith(path, contents)) {
            std::fprintf(stderr, "harnox: %s: the bytes read could not be written: %s\n", path.c_str(),
                         fileErrorText(errno));
            return ExitUsage;
        }
        long bytes = 0;
        for (const PageContents& page : pages) bytes += page.size;
        std::printf("%s: %ld bytes from page%s%s\n", path.c_str(), bytes, pages.size() > 1 ? "s" : "", names.c_str());
        return ExitSuccess;
    });
}
