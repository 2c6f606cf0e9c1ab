#include "flash/flash_target.h"

#include "flash/erase_sequences.h"
#include "flash/programming.h"

FlashTarget::FlashTarget()
{
    registerEraseStates(*this);
    registerProgrammingState(*this);
    registerUploadStates(*this);
    registerChecksumStates(*this);
}

FlashTarget::~FlashTarget() { dropUpload(*this); }

FlashTarget& flashTargetOf(Target& target) { return static_cast<FlashTarget&>(target); }

void endFlashTransaction(FlashTarget& target, const Outcome& outcome)
{
    target.targetState.replyState = ReplyState::Idle;
    reportOutcome(target, outcome);
}
