// Placeholder until erasing, programming and uploading land.
#include "flash/flash_states.h"

#include "link/target_state.h"

int32_t handleFlashReplyByte(uint8_t*, int32_t)
{
    targetState.replyState = ReplyState::Idle;
    return 0;
}

void abandonFlashTransaction() {}

#include "flash/flash_commands.h"

void deleteAllFlash() {}
void programFlash() {}
void deleteProgram() {}
void deleteProgramAndProgramNew() {}
void deleteParameterBlock() {}
void uploadMonitor() {}
