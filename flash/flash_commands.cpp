#include "flash/flash_commands.h"

#include <memory>

#include "flash/erase_sequences.h"
#include "flash/flash_target.h"
#include "flash/monitor_upload.h"
#include "flash/programming.h"
#include "flash/program_file.h"
#include "link/frames.h"
#include "link/reply_parser.h"

// The spare image becomes the target's only when the whole file is good: a
// rejected file leaves a job under way and its image alone.
bool loadProgramFileImage(FlashTarget& target)
{
    ProgramFileError& error = target.programFileError;
    if (!target.spareImage) target.spareImage = std::make_unique<FlashImage>();
    if (loadProgramFile(target.programFileName, *target.spareImage, error, target.parameterBlock)) {
        target.flashImage = *target.spareImage;
        return true;
    }
    Outcome outcome{Transaction::LoadFile, OutcomeKind::FileFault};
    outcome.line = error.records.line;
    outcome.fault = static_cast<uint8_t>(error.records.fault);
    outcome.recordType = error.records.recordType;
    reportOutcome(target, outcome);
    return false;
}

// The reply to EraseAllFrame is read by whatever state is current.
void deleteAllFlash(FlashTarget& target) { sendFrame(target, EraseAllFrame); }

void programFlash(FlashTarget& target)
{
    if (loadProgramFileImage(target)) programImage(target);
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
    if (loadProgramFileImage(target)) eraseAndProgramImage(target);
}

void eraseAndProgramImage(FlashTarget& target)
{
    startProgramErase(target);
    target.programAfterErase = 1;
}

void deleteParameterBlock(FlashTarget& target) { startParameterBlockErase(target); }

void uploadMonitor(FlashTarget& target) { startUpload(target); }

void describeLoadFault(const FlashTarget& target, const Outcome&, char* text, int size)
{
    describeProgramFileError(target.programFileName, target.programFileError, text, size);
}
