#include "decoder/opcode_maps.h"

using enum AddressingMode;

// Rows are the high nibble, columns the low nibble, as in the CPU12 opcode map.
// The loop primitives (0x04) and the transfers (0xB7) take their mnemonic from
// the postbyte; the prefix 0x18 shows nothing of its own.
constexpr OpcodeEntry page1Map[256] = {
    // 0x
    {"BGND", Inh}, {"MEM", Inh}, {"INY", Inh}, {"DEY", Inh},
    {"", Loop}, {"JMP", Idx}, {"JMP", Ext}, {"BSR", Rel},
    {"INX", Inh}, {"DEX", Inh}, {"RTC", Inh}, {"RTI", Inh},
    {"BSET", IdxMask}, {"BCLR", IdxMask}, {"BRSET", IdxMaskRel}, {"BRCLR", IdxMaskRel},
    // 1x
    {"ANDCC", Imm}, {"EDIV", Inh}, {"MUL", Inh}, {"EMUL", Inh},
    {"ORCC", Imm}, {"JSR", Idx}, {"JSR", Ext}, {"JSR", Dir},
    {"", Page2}, {"LEAY", Idx}, {"LEAX", Idx}, {"LEAS", Idx},
    {"BSET", Ext3}, {"BCLR", Ext3}, {"BRSET", Ext4}, {"BRCLR", Ext4},
    // 2x
    {"BRA", Rel}, {"BRN", Rel}, {"BHI", Rel}, {"BLS", Rel},
    {"BCC", Rel}, {"BCS", Rel}, {"BNE", Rel}, {"BEQ", Rel},
    {"BVC", Rel}, {"BVS", Rel}, {"BPL", Rel}, {"BMI", Rel},
    {"BGE", Rel}, {"BLT", Rel}, {"BGT", Rel}, {"BLE", Rel},
    // 3x
    {"PULX", Inh}, {"PULY", Inh}, {"PULA", Inh}, {"PULB", Inh},
    {"PSHX", Inh}, {"PSHY", Inh}, {"PSHA", Inh}, {"PSHB", Inh},
    {"PULC", Inh}, {"PSHC", Inh}, {"PULD", Inh}, {"PSHD", Inh},
    {"WAVR", Inh}, {"RTS", Inh}, {"WAI", Inh}, {"SWI", Inh},
    // 4x; CALL's page byte follows the address or the indexed operand
    {"NEGA", Inh}, {"COMA", Inh}, {"INCA", Inh}, {"DECA", Inh},
    {"LSRA", Inh}, {"ROLA", Inh}, {"RORA", Inh}, {"ASRA", Inh},
    {"ASLA", Inh}, {"LSRD", Inh}, {"CALL", ExtPage}, {"CALL", CallIdx},
    {"BSET", Dir2}, {"BCLR", Dir2}, {"BRSET", Dir3}, {"BRCLR", Dir3},
    // 5x
    {"NEGB", Inh}, {"COMB", Inh}, {"INCB", Inh}, {"DECB", Inh},
    {"LSRB", Inh}, {"ROLB", Inh}, {"RORB", Inh}, {"ASRB", Inh},
    {"ASLB", Inh}, {"ASLD", Inh}, {"STAA", Dir}, {"STAB", Dir},
    {"STD", Dir}, {"STY", Dir}, {"STX", Dir}, {"STS", Dir},
    // 6x
    {"NEG", Idx}, {"COM", Idx}, {"INC", Idx}, {"DEC", Idx},
    {"LSR", Idx}, {"ROL", Idx}, {"ROR", Idx}, {"ASR", Idx},
    {"ASL", Idx}, {"CLR", Idx}, {"STAA", Idx}, {"STAB", Idx},
    {"STD", Idx}, {"STY", Idx}, {"STX", Idx}, {"STS", Idx},
    // 7x
    {"NEG", Ext}, {"COM", Ext}, {"INC", Ext}, {"DEC", Ext},
    {"LSR", Ext}, {"ROL", Ext}, {"ROR", Ext}, {"ASR", Ext},
    {"ASL", Ext}, {"CLR", Ext}, {"STAA", Ext}, {"STAB", Ext},
    {"STD", Ext}, {"STY", Ext}, {"STX", Ext}, {"STS", Ext},
    // 8x
    {"SUBA", Imm}, {"CMPA", Imm}, {"SBCA", Imm}, {"SUBD", Imm16},
    {"ANDA", Imm}, {"BITA", Imm}, {"LDAA", Imm}, {"CLRA", Inh},
    {"EORA", Imm}, {"ADCA", Imm}, {"ORAA", Imm}, {"ADDA", Imm},
    {"CPD", Imm16}, {"CPY", Imm16}, {"CPX", Imm16}, {"CPS", Imm16},
    // 9x
    {"SUBA", Dir}, {"CMPA", Dir}, {"SBCA", Dir}, {"SUBD", Dir},
    {"ANDA", Dir}, {"BITA", Dir}, {"LDAA", Dir}, {"TSTA", Inh},
    {"EORA", Dir}, {"ADCA", Dir}, {"ORAA", Dir}, {"ADDA", Dir},
    {"CPD", Dir}, {"CPY", Dir}, {"CPX", Dir}, {"CPS", Dir},
    // Ax
    {"SUBA", Idx}, {"CMPA", Idx}, {"SBCA", Idx}, {"SUBD", Idx},
    {"ANDA", Idx}, {"BITA", Idx}, {"LDAA", Idx}, {"NOP", Inh},
    {"EORA", Idx}, {"ADCA", Idx}, {"ORAA", Idx}, {"ADDA", Idx},
    {"CPD", Idx}, {"CPY", Idx}, {"CPX", Idx}, {"CPS", Idx},
    // Bx
    {"SUBA", Ext}, {"CMPA", Ext}, {"SBCA", Ext}, {"SUBD", Ext},
    {"ANDA", Ext}, {"BITA", Ext}, {"LDAA", Ext}, {"", Transfer},
    {"EORA", Ext}, {"ADCA", Ext}, {"ORAA", Ext}, {"ADDA", Ext},
    {"CPD", Ext}, {"CPY", Ext}, {"CPX", Ext}, {"CPS", Ext},
    // Cx
    {"SUBB", Imm}, {"CMPB", Imm}, {"SBCB", Imm}, {"ADDD", Imm16},
    {"ANDB", Imm}, {"BITB", Imm}, {"LDAB", Imm}, {"CLRB", Inh},
    {"EORB", Imm}, {"ADCB", Imm}, {"ORAB", Imm}, {"ADDB", Imm},
    {"LDD", Imm16}, {"LDY", Imm16}, {"LDX", Imm16}, {"LDS", Imm16Split},
    // Dx
    {"SUBB", Dir}, {"CMPB", Dir}, {"SBCB", Dir}, {"ADDD", Dir},
    {"ANDB", Dir}, {"BITB", Dir}, {"LDAB", Dir}, {"TSTB", Inh},
    {"EORB", Dir}, {"ADCB", Dir}, {"ORAB", Dir}, {"ADDB", Dir},
    {"LDD", Dir}, {"LDY", Dir}, {"LDX", Dir}, {"LDS", Dir},
    // Ex
    {"SUBB", Idx}, {"CMPB", Idx}, {"SBCB", Idx}, {"ADDD", Idx},
    {"ANDB", Idx}, {"BITB", Idx}, {"LDAB", Idx}, {"TST", Idx},
    {"EORB", Idx}, {"ADCB", Idx}, {"ORAB", Idx}, {"ADDB", Idx},
    {"LDD", Idx}, {"LDY", Idx}, {"LDX", Idx}, {"LDS", Idx},
    // Fx
    {"SUBB", Ext}, {"CMPB", Ext}, {"SBCB", Ext}, {"ADDD", Ext},
    {"ANDB", Ext}, {"BITB", Ext}, {"LDAB", Ext}, {"TST", Ext},
    {"EORB", Ext}, {"ADCB", Ext}, {"ORAB", Ext}, {"ADDB", Ext},
    {"LDD", Ext}, {"LDY", Ext}, {"LDX", Ext}, {"LDS", Ext},
};
