#include "flash/flash_commands.h"

#include <memory>

#include "flash/erase_sequences.h"
#include "flash/flash_target.h"
#include "flash/monitor_upload.h"
#include "flash/programming.h"
#include "flash/srecord_loader.h"
#include "link/frames.h"
#include "link/reply_parser.h"

namespace {
// Loads programFileName into a fresh image, which becomes the target's only
// when the whole file is good: a rejected file leaves a job under way and its
// image alone. False after the LoadFile outcome that names the line and the fault.
bool loadProgramFile(FlashTarget& target)
{
    SRecordError error{};
    const auto fresh = std::make_unique<FlashImage>();
    if (loadProgramRecords(target.programFileName, *fresh, error)) {
        target.flashImage = *fresh;
        return true;
    }
    Outcome outcome{Transaction::LoadFile, OutcomeKind::FileFault};
    outcome.line = error.line;
    outcome.fault = static_cast<uint8_t>(error.fault);
    outcome.recordType = error.recordType;
    reportOutcome(target, outcome);
    return false;
}
} // namespace

// The reply to EraseAllFrame is read by whatever state is current.
void deleteAllFlash(FlashTarget& target) { sendFrame(target, EraseAllFrame); }

void programFlash(FlashTarget& target)
{
    if (loadProgramFile(target)) programImage(target);
}

void programImage(FlashTarget& target)
{
    armReplyState(target, ReplyState::Programming);
    continueProgramming(target);
}

// Arming the erase clears programAfterErase, so an earlier "Delete Program
// and program new" that was abandoned never programs at the end of this one.
void deleteProgram(FlashTarget& target) { startProgramErase(target); }

void deleteProgramAndProgramNew(FlashTarget& target)
{
    if (loadProgramFile(target)) eraseAndProgramImage(target);
}

void eraseAndProgramImage(FlashTarget& target)
{
    startProgramErase(target);
    target.programAfterErase = 1;
}

void deleteParameterBlock(FlashTarget& target) { startParameterBlockErase(target); }

void uploadMonitor(FlashTarget& target) { startUpload(target); }

void describeLoadFault(const FlashTarget& target, const Outcome& outcome, char* text, int size)
{
    const SRecordError error{static_cast<SRecordFault>(outcome.fault), outcome.line, outcome.recordType};
    describeSRecordError(target.programFileName, error, text, size);
}
