/*
 * Maps the byte after the prefix 0x18 to a mnemonic and an addressing mode, which the decoder's
 * startMode copies into the instruction. The cells are positional, so dropping one would shift the
 * later opcodes, and the compiler would fill the end with a null mnemonic rather than report it.
 * The extern declaration in the included header gives the constexpr table external linkage,
 * without which the decoder could not link to it.
 */
#include "decoder/opcode_maps.h"

using enum AddressingMode;

namespace {
// Inh takes no operands, so a trap is complete at its second byte: 18 30 prints TRAP, and the 0x30
// is kept only among the instruction's bytes.
constexpr OpcodeEntry T = {"TRAP", Inh};
} // namespace

// Rows are the high nibble, columns the low nibble. Undefined opcodes, 0x30
// to 0x39 and 0x40 to 0xFF, trap.
constexpr OpcodeEntry page2Map[256] = {
    // 0x
    {"MOVW", MoveImm16Idx}, {"MOVW", MoveExtIdx}, {"MOVW", MoveIdxIdx}, {"MOVW", MoveImm16Ext},
    {"MOVW", MoveExtExt}, {"MOVW", MoveIdxExt}, {"ABA", Inh}, {"DAA", Inh},
    {"MOVB", MoveImm8Idx}, {"MOVB", MoveExtIdx}, {"MOVB", MoveIdxIdx}, {"MOVB", MoveImm8Ext},
    {"MOVB", MoveExtExt}, {"MOVB", MoveIdxExt}, {"TAB", Inh}, {"TBA", Inh},
    // 1x
    {"IDIV", Inh}, {"FDIV", Inh}, {"EMACS", Ext}, {"EMULS", Inh},
    {"EDIVS", Inh}, {"IDIVS", Inh}, {"SBA", Inh}, {"CBA", Inh},
    {"MAXA", Idx}, {"MINA", Idx}, {"EMAXD", Idx}, {"EMIND", Idx},
    {"MAXM", Idx}, {"MINM", Idx}, {"EMAXM", Idx}, {"EMINM", Idx},
    // 2x
    {"LBRA", LongRel}, {"LBRN", LongRel}, {"LBHI", LongRel}, {"LBLS", LongRel},
    {"LBCC", LongRel}, {"LBCS", LongRel}, {"LBNE", LongRel}, {"LBEQ", LongRel},
    {"LBVC", LongRel}, {"LBVS", LongRel}, {"LBPL", LongRel}, {"LBMI", LongRel},
    {"LBGE", LongRel}, {"LBLT", LongRel}, {"LBGT", LongRel}, {"LBLE", LongRel},
    // 3x
    T, T, T, T, T, T, T, T,
    T, T, {"REV", Inh}, {"REVW", Inh}, {"WAV", Inh}, {"TBL", ShortIdx}, {"STOP", Inh}, {"ETBL", ShortIdx},
    // 4x to Fx
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
};
