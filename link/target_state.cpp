#include "link/target_state.h"

TargetState targetState;
InstructionDecoder pcDecoder;

bool isErrorCode(uint8_t code) { return (code >= 0xE1 && code <= 0xE6) || code == 0xE9; }

bool isStopStatus(uint8_t status)
{
    return status == 0x02 || status == 0x04 || status == 0x08 || status == 0x0C;
}

void resetTargetState()
{
    targetState = TargetState{};
    resetInstructionDecoder(pcDecoder);
}

void rememberRegisters() { targetState.previousRegisters = targetState.registers; }
