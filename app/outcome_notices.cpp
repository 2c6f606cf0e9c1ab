#include "app/outcome_notices.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/job_title.h"
#include "app/stepping_commands.h"
#include "flash/flash_commands.h"
#include "flash/flash_target.h"
#include "flash/monitor_upload.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"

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
    char message[128];
    std::snprintf(message, sizeof message, "%c%s.", std::toupper(static_cast<unsigned char>(text[0])), text + 1);
    showNotice(DialogSteppingStopped, message);
}
} // namespace

void showOutcome(FlashTarget& target, const Outcome& outcome)
{
    if (bringsData(outcome.transaction)) {
        requestRepaint();
        return;
    }
    if (outcome.transaction == Transaction::Stepping) {
        showSteppingEnd(target);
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
