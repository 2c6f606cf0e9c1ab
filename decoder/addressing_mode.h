#pragma once
// Addressing modes of the CPU12 opcode maps: what operands follow an opcode
// and in which order their bytes come.

#include <cstdint>

enum class AddressingMode : uint8_t {
    Inh,          // no operand
    Imm,          // 8-bit immediate: 86 12 "LDAA #12"
    Imm16,        // 16-bit immediate: CC 12 34 "LDD #1234"
    Imm16Split,   // 16-bit immediate shown as two bytes: CF 12 34 "LDS #12 34"
    Dir,          // direct: 96 12 "LDAA 12"
    Ext,          // extended: B6 12 34 "LDAA 12 34"
    Idx,          // indexed: A6 00 "LDAA 0,X"
    ShortIdx,     // indexed without offset bytes: 18 3D 00 "TBL 0,X"
    Rel,          // 8-bit branch offset: 20 FE "BRA FE"
    LongRel,      // 16-bit branch offset: 18 20 12 34 "LBRA 1234"
    Dir2,         // direct, mask: 4C 12 01 "BSET 12 01"
    Dir3,         // direct, mask, offset: 4E 12 01 FC "BRSET 12 01 FC"
    Ext3,         // extended, mask: 1C 12 34 01 "BSET 12 34 01"
    ExtPage,      // extended, page: 4A 12 34 3C "CALL 12 34 3C"
    Ext4,         // extended, mask, offset: 1E 12 34 01 FC "BRSET 12 34 01 FC"
    IdxMask,      // indexed, mask: 0C 40 01 "BSET 0,Y 01"
    IdxMaskRel,   // indexed, mask, offset: 0E 00 01 FC "BRSET 0,X 01 FC"
    CallIdx,      // indexed, page unless indirect: 4B 00 3C "CALL 0,X 3C"
    Loop,         // DBEQ to IBNE: 04 A0 05 "IBNE A,05"
    Transfer,     // TFR, EXG, SEX: B7 01 "TFR A, B"
    Page2,        // the prefix 0x18
    MoveImm16Idx, // 18 00 xb ii ii
    MoveImm8Idx,  // 18 08 xb ii
    MoveExtIdx,   // 18 01 xb hh ll, 18 09 xb hh ll
    MoveIdxIdx,   // 18 02 xb xb, 18 0A xb xb
    MoveImm16Ext, // 18 03 ii ii hh ll
    MoveImm8Ext,  // 18 0B ii hh ll
    MoveExtExt,   // 18 04 hh ll hh ll, 18 0C hh ll hh ll
    MoveIdxExt,   // 18 05 xb hh ll, 18 0D xb hh ll
};

constexpr int AddressingModeCount = static_cast<int>(AddressingMode::MoveIdxExt) + 1;
