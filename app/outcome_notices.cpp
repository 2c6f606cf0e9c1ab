#include "app/outcome_notices.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/job_title.h"
#include "app/stepping_commands.h"
#include "flash/flash_commands.h"
#include "flash/flash_target.h"
#include "flash/monitor_upload.h"
#include "link/stop_reason.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "views/register_view.h"

namespace {
using Describe = void (*)(const FlashTarget& target, const Outcome& outcome, char* text, int size);

struct NoticeRow {
    Transaction transaction;
    OutcomeKind kind;
    int noticeId;
    Describe describe; // the notice's message; null for the template's own text
};

// The upload's file could not be made, written or put in place.
void describeUploadFileFault(const FlashTarget& target, const Outcome& outcome, char* text, int size)
{
    std::snprintf(text, static_cast<size_t>(size), "The uploaded bytes could not be written to \"%s\": %s. The file was "
                  "left as it was.", target.uploadFileName, std::strerror(outcome.systemError));
}

// The window's watchpoint was not armed: the pair holds breakpoints, or the
// board refused the module's frames.
void describeWatchpointRefusal(const FlashTarget&, const Outcome& outcome, char* text, int size)
{
    const auto length = static_cast<size_t>(size);
    if (outcome.kind == OutcomeKind::Refused) {
        std::snprintf(text, length, "A watchpoint and more than one code breakpoint cannot be armed together: "
                      "clear the breakpoints of comparators A and B first.");
    } else {
        std::snprintf(text, length, "The board answered the debug module's frames with the error code %02X; "
                      "the watchpoint is not armed.", outcome.code);
    }
}

// "stopped at F804" as the sentence "Stopped at F804.".
std::string sentence(const std::string& text)
{
    if (text.empty()) return text;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))) + text.substr(1) + ".";
}

// An outcome without a row (an upload that ends well) shows nothing.
constexpr NoticeRow noticeRows[] = {
    {Transaction::LoadFile, OutcomeKind::FileFault, DialogFileError, describeLoadFault},
    {Transaction::Programming, OutcomeKind::Done, DialogDownloadDone, nullptr},
    {Transaction::Programming, OutcomeKind::BoardError, DialogDownloadError, nullptr},
    {Transaction::ProgramErase, OutcomeKind::Done, DialogProgramDeleted, nullptr},
    {Transaction::ProgramErase, OutcomeKind::BoardError, DialogEraseError, nullptr},
    {Transaction::ProgramErase, OutcomeKind::TimedOut, DialogEraseError, nullptr},
    {Transaction::ParameterBlockErase, OutcomeKind::Done, DialogParameterBlockDeleted, nullptr},
    {Transaction::ParameterBlockErase, OutcomeKind::BoardError, DialogEraseError, nullptr},
    {Transaction::ParameterBlockErase, OutcomeKind::TimedOut, DialogEraseError, nullptr},
    {Transaction::Upload, OutcomeKind::BoardError, DialogUploadError, describeUploadFailure},
    {Transaction::Upload, OutcomeKind::FileFault, DialogUploadError, describeUploadFileFault},
    {Transaction::Watchpoint, OutcomeKind::Refused, DialogWatchpoint, describeWatchpointRefusal},
    {Transaction::Watchpoint, OutcomeKind::BoardError, DialogWatchpoint, describeWatchpointRefusal},
};
// The end of a sequence is painted with the changes over all of it; one that
// did not get where it went says where it is instead, in the title and a
// notice.
void showSteppingEnd(FlashTarget& target)
{
    requestRepaint();
    char text[120];
    if (steppingEndText(target, text, sizeof text) == nullptr) return;
    showJobInTitle(target);
    showNotice(DialogSteppingStopped, sentence(text).c_str());
}

// The reason is painted above the registers; a stop the watchpoint made
// gets its notice too.
void showStopReason(const FlashTarget& target, const SymbolTable* symbols)
{
    requestRepaint();
    const WindowWatchpoint& watchpoint = target.watchpoint;
    if (!watchpoint.reasonRead ||
        !stoppedByWatchpoint(comparatorsOf(watchpoint.module), programCounter(target.targetState)))
        return;
    showNotice(DialogWatchpoint, sentence(stopReasonLine(target, symbols)).c_str());
}
} // namespace

void showOutcome(FlashTarget& target, const Outcome& outcome, const SymbolTable* symbols)
{
    if (bringsData(outcome.transaction)) {
        requestRepaint();
        return;
    }
    if (outcome.transaction == Transaction::Stepping) {
        showSteppingEnd(target);
        return;
    }
    if (outcome.transaction == Transaction::StopReason) {
        showStopReason(target, symbols);
        return;
    }
    for (const NoticeRow& row : noticeRows) {
        if (row.transaction != outcome.transaction || row.kind != outcome.kind) continue;
        char message[512];
        if (row.describe != nullptr) row.describe(target, outcome, message, sizeof message);
        // The job is over: its progress leaves the title before the notice holds the loop.
        showJobInTitle(target);
        showNotice(row.noticeId, row.describe != nullptr ? message : nullptr);
        return;
    }
}
