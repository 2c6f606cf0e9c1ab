#include "decoder/instruction_printer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "decoder/transfer_texts.h"

namespace {
using K = OperandKind;
using F = IndexedForm;

struct PrintRule {
    // Between the mnemonic and the operands: a register pair brings its own
    // blank, since an invalid transfer postbyte shows the mnemonic alone.
    const char* mnemonicSuffix;
    const char* separator;
    // A 16-bit immediate shown as two bytes, as addresses are ("12 34").
    bool splitImmediate;
};

// In the order of AddressingMode.
constexpr PrintRule printRules[] = {
    {" ", " ", false},  // Inh
    {" ", " ", false},  // Imm
    {" ", " ", false},  // Imm16
    {" ", " ", true},   // Imm16Split
    {" ", " ", false},  // Dir
    {" ", " ", false},  // Ext
    {" ", " ", false},  // Idx
    {" ", " ", false},  // ShortIdx
    {" ", " ", false},  // Rel
    {" ", " ", false},  // LongRel
    {" ", " ", false},  // Dir2
    {" ", " ", false},  // Dir3
    {" ", " ", false},  // Ext3
    {" ", " ", false},  // ExtPage
    {" ", " ", false},  // Ext4
    {" ", " ", false},  // IdxMask
    {" ", " ", false},  // IdxMaskRel
    {" ", " ", false},  // CallIdx
    {" ", "", false},   // Loop: the counter brings its comma
    {"", " ", false},   // Transfer
    {"", " ", false},   // Page2
    {" ", ", ", false}, // MoveImm16Idx
    {" ", ", ", false}, // MoveImm8Idx
    {" ", ", ", false}, // MoveExtIdx
    {" ", ", ", false}, // MoveIdxIdx
    {" ", ", ", false}, // MoveImm16Ext
    {" ", ", ", false}, // MoveImm8Ext
    {" ", ", ", false}, // MoveExtExt
    {" ", ", ", false}, // MoveIdxExt
};
static_assert(sizeof(printRules) / sizeof(printRules[0]) == AddressingModeCount);

// Appends to a NUL-terminated text of a fixed size, cutting what does not fit.
class TextOut {
public:
    TextOut(char* text, int size) : text_(text), size_(size) { text_[0] = '\0'; }

    void append(const char* more)
    {
        const int written = std::snprintf(text_ + used_, static_cast<size_t>(size_ - used_), "%s", more);
        used_ = std::min(size_ - 1, used_ + written);
    }

    void number(const char* format, int value)
    {
        char digits[12];
        std::snprintf(digits, sizeof digits, format, value);
        append(digits);
    }

    void hexByte(int value) { number("%02X", value & 0xFF); }

private:
    char* text_;
    int size_;
    int used_ = 0;
};

// The bytes of a 16-bit value taken so far, high byte first.
void appendWord(TextOut& out, int value, int taken, bool split)
{
    if (taken >= 1) {
        out.hexByte(value >> 8);
        if (split) out.append(" ");
    }
    if (taken >= 2) out.hexByte(value);
}

// A 9-bit offset: a negative one as "-" and its magnitude, known from the
// sign bit before the low byte comes.
void appendOffset9(TextOut& out, int value, bool lowByteTaken)
{
    if (value < 0) out.append("-");
    if (lowByteTaken) out.number("%02X", std::abs(value));
}

void appendIndexed(TextOut& out, const Operand& operand)
{
    if (operand.taken == 0) return;
    if (operand.form == F::OffsetNotAllowed) {
        out.append("??");
        return;
    }
    const bool indirect = isIndirect(operand);
    if (indirect) out.append("[");
    switch (operand.form) {
    case F::Offset5:
        out.number("%d", operand.value);
        break;
    case F::AutoPre:
    case F::AutoPost:
        out.number("%d", std::abs(operand.value));
        break;
    case F::AccumulatorOffset:
    case F::AccumulatorDIndirect:
        out.append(registerName(operand.accumulator));
        break;
    case F::Offset9:
        appendOffset9(out, operand.value, operandComplete(operand));
        break;
    case F::Offset16:
    case F::Offset16Indirect:
        appendWord(out, operand.value, operand.taken - 1, false);
        break;
    case F::OffsetNotAllowed:
        break;
    }
    if (!operandComplete(operand)) return;
    const char* sign = operand.value < 0 ? "-" : "+";
    out.append(",");
    if (operand.form == F::AutoPre) out.append(sign);
    out.append(registerName(operand.base));
    if (operand.form == F::AutoPost) out.append(sign);
    if (indirect) out.append("]");
}

void appendOperand(TextOut& out, const Operand& operand, const PrintRule& rule)
{
    switch (operand.kind) {
    case K::Immediate8:
        out.append("#");
        if (operand.taken > 0) out.hexByte(operand.value);
        break;
    case K::Immediate16:
        out.append("#");
        appendWord(out, operand.value, operand.taken, rule.splitImmediate);
        break;
    case K::Direct:
    case K::Mask:
    case K::Page:
    case K::Relative8:
        if (operand.taken > 0) out.hexByte(operand.value);
        break;
    case K::Extended:
        appendWord(out, operand.value, operand.taken, true);
        break;
    case K::Relative16:
        appendWord(out, operand.value, operand.taken, false);
        break;
    case K::Relative9:
        appendOffset9(out, operand.value, operandComplete(operand));
        break;
    case K::Indexed:
        appendIndexed(out, operand);
        break;
    case K::LoopCounter:
        if (operand.counter != Register::None) {
            out.append(registerName(operand.counter));
            out.append(",");
        }
        break;
    case K::RegisterPair:
        out.append(" ");
        out.append(transferText(static_cast<uint8_t>(operand.value)));
        break;
    }
}
} // namespace

void printInstruction(const Instruction& instruction, char* text, int size)
{
    TextOut out(text, size);
    // The prefix, and the opcodes of the loop primitives and transfers, show
    // nothing until the byte that names the instruction.
    if (instruction.mnemonic[0] == '\0') return;
    const PrintRule& rule = printRules[static_cast<int>(instruction.mode)];
    out.append(instruction.mnemonic);
    out.append(rule.mnemonicSuffix);
    for (int i = 0; i < instruction.operandCount; ++i) {
        if (i > 0) out.append(rule.separator);
        const Operand& operand = instruction.operands[i];
        appendOperand(out, operand, rule);
        // What follows an incomplete operand has no bytes yet, or none that
        // are shown before it.
        if (!operandComplete(operand)) break;
    }
}
