#pragma once
// One decoded CPU12 instruction: its bytes, mnemonic, addressing mode and
// operands with their values, complete or as far as its bytes go.

#include <cstdint>
#include <optional>

#include "decoder/addressing_mode.h"

constexpr int MaxInstructionLength = 6;
constexpr int MaxOperands = 3;

enum class Register : uint8_t { None, A, B, D, X, Y, SP, PC, CCR, TMP2, TMP3 };

enum class OperandKind : uint8_t {
    Immediate8,   // #opr8i
    Immediate16,  // #opr16i
    Direct,       // opr8a, an address in 0x0000 to 0x00FF
    Extended,     // opr16a
    Indexed,      // xb and its offset bytes, if any
    Relative8,    // rel8: a branch offset
    Relative9,    // a loop primitive's offset: the sign in the postbyte, then a byte
    Relative16,   // rel16: a long branch offset
    Mask,         // msk8 of BSET, BCLR, BRSET, BRCLR
    Page,         // CALL's page
    LoopCounter,  // the register a loop primitive counts or tests
    RegisterPair, // the source and destination of TFR, EXG, SEX
};

// The forms of the indexed postbyte (xb).
enum class IndexedForm : uint8_t {
    Offset5,              // n,r: a constant offset of -16 to 15 in the postbyte
    Offset9,              // n,r: a constant offset of -256 to 255, one byte after the postbyte
    Offset16,             // n,r: a 16-bit constant offset, two bytes
    Offset16Indirect,     // [n,r]
    AccumulatorOffset,    // A,r  B,r  D,r
    AccumulatorDIndirect, // [D,r]
    AutoPre,              // n,+r  n,-r: r changes by the signed amount before the access
    AutoPost,             // n,r+  n,r-: r changes by the signed amount after the access
    OffsetNotAllowed,     // an offset form where the instruction takes no offset bytes (moves, TBL, ETBL)
};

// Which of a move's two memory operands it is.
enum class MoveRole : uint8_t { None, Source, Destination };

struct Operand {
    OperandKind kind = OperandKind::Immediate8;
    MoveRole role = MoveRole::None;
    // Bytes of the operand's encoding taken so far and in all; a loop
    // primitive's postbyte counts for both its counter and its offset.
    uint8_t taken = 0;
    uint8_t size = 0;
    // An immediate, address, mask or page as an unsigned number; a branch
    // offset, indexed offset or indexed change as a signed one; the postbyte
    // of a register pair. Bytes not yet taken count as zero.
    int32_t value = 0;
    // Indexed operands.
    IndexedForm form = IndexedForm::Offset5;
    Register base = Register::None;
    Register accumulator = Register::None;
    // Loop primitives; None for the codes that name no register.
    Register counter = Register::None;
    // Register pairs.
    Register source = Register::None;
    Register destination = Register::None;
};

struct Instruction {
    uint8_t bytes[MaxInstructionLength] = {};
    int length = 0;
    bool complete = false;
    // As the opcode map names it; empty while the prefix 0x18, or the opcode
    // of a loop primitive or transfer, waits for the byte that names it.
    const char* mnemonic = "";
    AddressingMode mode = AddressingMode::Inh;
    // In the order the reference manual writes them (a move's source before
    // its destination), whatever the order of their bytes.
    Operand operands[MaxOperands];
    int operandCount = 0;
};

inline bool operandComplete(const Operand& operand) { return operand.taken == operand.size; }

// An indexed operand whose address is read from memory: [n,r] and [D,r].
inline bool isIndirect(const Operand& operand)
{
    return operand.kind == OperandKind::Indexed &&
           (operand.form == IndexedForm::Offset16Indirect || operand.form == IndexedForm::AccumulatorDIndirect);
}

// "X", "SP", "CCR": as the reference manual writes the register.
const char* registerName(Register reg);

// The address that operand `index` names: an extended operand's address, or
// the target of a branch offset, counted from the instruction that follows
// the one at `instructionAddress`, modulo 0x10000. None for other operands
// and while the instruction is incomplete.
std::optional<uint16_t> operandAddress(const Instruction& instruction, int index, uint16_t instructionAddress);

// The operand that holds the instruction's target: its branch offset (a
// branch, a loop primitive, BRSET, BRCLR), otherwise its first extended
// address (JMP, JSR, CALL and every other extended operand). -1 if none.
int targetOperand(const Instruction& instruction);

// The address of the target operand; none without one or while incomplete.
std::optional<uint16_t> targetAddress(const Instruction& instruction, uint16_t instructionAddress);
