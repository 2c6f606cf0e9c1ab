#include "decoder/instruction.h"

namespace {
// In the order of Register.
constexpr const char* registerNames[] = {"", "A", "B", "D", "X", "Y", "SP", "PC", "CCR", "TMP2", "TMP3"};
static_assert(sizeof(registerNames) / sizeof(registerNames[0]) == static_cast<int>(Register::TMP3) + 1);

enum class AddressRule : uint8_t { None, Absolute, Branch };

// In the order of OperandKind.
constexpr AddressRule addressRules[] = {
    AddressRule::None,     // Immediate8
    AddressRule::None,     // Immediate16
    AddressRule::None,     // Direct
    AddressRule::Absolute, // Extended
    AddressRule::None,     // Indexed
    AddressRule::Branch,   // Relative8
    AddressRule::Branch,   // Relative9
    AddressRule::Branch,   // Relative16
    AddressRule::None,     // Mask
    AddressRule::None,     // Page
    AddressRule::None,     // LoopCounter
    AddressRule::None,     // RegisterPair
};
static_assert(sizeof(addressRules) / sizeof(addressRules[0]) == static_cast<int>(OperandKind::RegisterPair) + 1);

AddressRule addressRule(const Operand& operand) { return addressRules[static_cast<int>(operand.kind)]; }

int firstOperandWith(const Instruction& instruction, AddressRule rule)
{
    for (int i = 0; i < instruction.operandCount; ++i) {
        if (addressRule(instruction.operands[i]) == rule) return i;
    }
    return -1;
}
} // namespace

const char* registerName(Register reg) { return registerNames[static_cast<int>(reg)]; }

std::optional<uint16_t> operandAddress(const Instruction& instruction, int index, uint16_t instructionAddress)
{
    if (!instruction.complete || index < 0 || index >= instruction.operandCount) return std::nullopt;
    const Operand& operand = instruction.operands[index];
    switch (addressRule(operand)) {
    case AddressRule::Absolute:
        return static_cast<uint16_t>(operand.value);
    case AddressRule::Branch:
        return static_cast<uint16_t>(instructionAddress + instruction.length + operand.value);
    case AddressRule::None:
        break;
    }
    return std::nullopt;
}

int targetOperand(const Instruction& instruction)
{
    const int branch = firstOperandWith(instruction, AddressRule::Branch);
    return branch >= 0 ? branch : firstOperandWith(instruction, AddressRule::Absolute);
}

std::optional<uint16_t> targetAddress(const Instruction& instruction, uint16_t instructionAddress)
{
    return operandAddress(instruction, targetOperand(instruction), instructionAddress);
}
