#include "flash/flash_commands.h"

#include "flash/erase_sequences.h"
#include "flash/monitor_upload.h"
#include "flash/programming.h"
#include "flash/srecord_loader.h"
#include "link/frames.h"
#include "link/reply_parser.h"
#include "link/target_state.h"

// The reply to EraseAllFrame is read by whatever state is current.
void deleteAllFlash() { sendFrame(EraseAllFrame); }

void programFlash()
{
    if (loadSRecordFile() == 0) return;
    armReplyState(ReplyState::Programming);
    continueProgramming();
}

// Arming the erase clears programAfterErase, so an earlier "Delete Program
// and program new" that was abandoned never programs at the end of this one.
void deleteProgram() { startProgramErase(); }

void deleteProgramAndProgramNew()
{
    if (loadSRecordFile() == 0) return;
    startProgramErase();
    targetState.programAfterErase = 1;
}

void deleteParameterBlock() { startParameterBlockErase(); }

void uploadMonitor() { startUpload(); }
