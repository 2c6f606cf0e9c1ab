#include "link/target_state.h"

bool isErrorCode(uint8_t code) { return (code >= 0xE1 && code <= 0xE6) || code == 0xE9; }

bool isStopStatus(uint8_t status)
{
    return status == 0x02 || status == 0x04 || status == 0x08 || status == 0x0C;
}

void rememberRegisters(TargetState& state) { state.previousRegisters = state.registers; }
