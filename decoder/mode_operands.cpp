#include "decoder/mode_operands.h"

namespace {
using enum OperandKind;
using enum MoveRole;

// In the order of AddressingMode. A move's destination postbyte comes before
// its source in the encoding but after it in the manual's operand order.
constexpr ModeOperands modeOperandTable[] = {
    {{}, 0},                                                                 // Inh
    {{{Immediate8, 0}}, 1},                                                  // Imm
    {{{Immediate16, 0}}, 1},                                                 // Imm16
    {{{Immediate16, 0}}, 1},                                                 // Imm16Split
    {{{Direct, 0}}, 1},                                                      // Dir
    {{{Extended, 0}}, 1},                                                    // Ext
    {{{Indexed, 0}}, 1},                                                     // Idx
    {{{Indexed, 0, None, true}}, 1},                                         // ShortIdx
    {{{Relative8, 0}}, 1},                                                   // Rel
    {{{Relative16, 0}}, 1},                                                  // LongRel
    {{{Direct, 0}, {Mask, 1}}, 2},                                           // Dir2
    {{{Direct, 0}, {Mask, 1}, {Relative8, 2}}, 3},                           // Dir3
    {{{Extended, 0}, {Mask, 1}}, 2},                                         // Ext3
    {{{Extended, 0}, {Page, 1}}, 2},                                         // ExtPage
    {{{Extended, 0}, {Mask, 1}, {Relative8, 2}}, 3},                         // Ext4
    {{{Indexed, 0}, {Mask, 1}}, 2},                                          // IdxMask
    {{{Indexed, 0}, {Mask, 1}, {Relative8, 2}}, 3},                          // IdxMaskRel
    {{{Indexed, 0}, {Page, 1}}, 2},                                          // CallIdx
    {{{LoopCounter, 0}, {Relative9, 1}}, 2},                                 // Loop
    {{{RegisterPair, 0}}, 1},                                                // Transfer
    {{}, 0},                                                                 // Page2
    {{{Indexed, 1, Destination, true}, {Immediate16, 0, Source}}, 2},        // MoveImm16Idx
    {{{Indexed, 1, Destination, true}, {Immediate8, 0, Source}}, 2},         // MoveImm8Idx
    {{{Indexed, 1, Destination, true}, {Extended, 0, Source}}, 2},           // MoveExtIdx
    {{{Indexed, 0, Source, true}, {Indexed, 1, Destination, true}}, 2},      // MoveIdxIdx
    {{{Immediate16, 0, Source}, {Extended, 1, Destination}}, 2},             // MoveImm16Ext
    {{{Immediate8, 0, Source}, {Extended, 1, Destination}}, 2},              // MoveImm8Ext
    {{{Extended, 0, Source}, {Extended, 1, Destination}}, 2},                // MoveExtExt
    {{{Indexed, 0, Source, true}, {Extended, 1, Destination}}, 2},           // MoveIdxExt
};
static_assert(sizeof(modeOperandTable) / sizeof(modeOperandTable[0]) == AddressingModeCount);
} // namespace

const ModeOperands& modeOperands(AddressingMode mode) { return modeOperandTable[static_cast<int>(mode)]; }
