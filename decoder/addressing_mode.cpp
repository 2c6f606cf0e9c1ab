#include "decoder/addressing_mode.h"

namespace {
using S = OperandStep;

// In the order of AddressingMode.
constexpr ModeRule modeRules[] = {
    {" ", S::NoOperand, S::NoOperand, ""},                          // Inh
    {" #", S::LastByte, S::NoOperand, ""},                          // Imm
    {" #", S::ImmediateHigh, S::NoOperand, ""},                     // Imm16
    {" #", S::TwoBytesLeft, S::NoOperand, ""},                      // Imm16Split
    {" ", S::LastByte, S::NoOperand, ""},                           // Dir
    {" ", S::TwoBytesLeft, S::NoOperand, ""},                       // Ext
    {" ", S::IndexedPostbyte, S::NoOperand, ""},                    // Idx
    {" ", S::ShortIndexedPostbyte, S::NoOperand, ""},               // ShortIdx
    {" ", S::BranchOffset, S::NoOperand, ""},                       // Rel
    {" ", S::ImmediateHigh, S::NoOperand, ""},                      // LongRel
    {" ", S::TwoBytesLeft, S::NoOperand, ""},                       // Dir2
    {" ", S::ThreeBytesLeft, S::NoOperand, ""},                     // Dir3
    {" ", S::ThreeBytesLeft, S::NoOperand, ""},                     // Ext3
    {" ", S::FourBytesLeft, S::NoOperand, ""},                      // Ext4
    {" ", S::IndexedPostbyte, S::LastByte, " "},                    // IdxMask
    {" ", S::IndexedPostbyte, S::TwoBytesLeft, " "},                // IdxMaskRel
    {" ", S::CallPostbyte, S::LastByte, " "},                       // CallIdx
    {"", S::LoopPostbyte, S::NoOperand, ""},                        // Loop
    {"", S::TransferPostbyte, S::NoOperand, ""},                    // Transfer
    {"", S::Page2Opcode, S::NoOperand, ""},                         // Page2
    {" #", S::ShortIndexedDestination, S::ImmediateHigh, ""},       // MoveImm16Idx
    {" #", S::ShortIndexedDestination, S::LastByte, ""},            // MoveImm8Idx
    {" ", S::ShortIndexedDestination, S::TwoBytesLeft, ""},         // MoveExtIdx
    {" ", S::ShortIndexedPostbyte, S::ShortIndexedPostbyte, ", "},  // MoveIdxIdx
    {" #", S::ImmediateHigh, S::TwoBytesLeft, ", "},                // MoveImm16Ext
    {" #", S::LastByte, S::TwoBytesLeft, ", "},                     // MoveImm8Ext
    {" ", S::TwoBytesLeft, S::TwoBytesLeft, ", "},                  // MoveExtExt
    {" ", S::ShortIndexedPostbyte, S::TwoBytesLeft, ", "},          // MoveIdxExt
};
static_assert(sizeof(modeRules) / sizeof(modeRules[0]) ==
              static_cast<int>(AddressingMode::MoveIdxExt) + 1);
} // namespace

const ModeRule& modeRule(AddressingMode mode) { return modeRules[static_cast<int>(mode)]; }
