#pragma once
// The operands that each addressing mode takes, in the order of their bytes.

#include "decoder/addressing_mode.h"
#include "decoder/instruction.h"

struct OperandSlot {
    OperandKind kind;
    // Its place among the instruction's operands as the manual writes them.
    uint8_t place;
    MoveRole role = MoveRole::None;
    // An indexed operand that allows only the forms without offset bytes.
    bool postbyteOnly = false;
};

struct ModeOperands {
    OperandSlot slots[MaxOperands];
    int count;
};

const ModeOperands& modeOperands(AddressingMode mode);
