/*
 * Reduces the operands of one instruction from three sources, Capstone's structures, objdump's
 * printed text and the decoder's own record, to lists of strings that can be compared directly.
 * The three converters must emit the same order for an indexed operand: "[" if indirect, then the
 * offset or accumulator, the base register, and "post" if the change follows the access. They
 * share number() for numeric values, and "?" stands for an operand that cannot be expressed.
 */
#include "tests/decoder/operand_values.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Masking makes signed and unsigned spellings equal: -2 and 0xFFFE both become "65534".
std::string number(long value) { return std::to_string(static_cast<unsigned long>(value) & 0xFFFF); }

// Overloads the registerName that takes a Register; the argument type picks between them. The
// names must match that function's, hence "SP" and "CCR" for Capstone's S and CC.
const char* registerName(m680x_reg reg)
{
    switch (reg) {
    case M680X_REG_A: return "A";
    case M680X_REG_B: return "B";
    case M680X_REG_D: return "D";
    case M680X_REG_X: return "X";
    case M680X_REG_Y: return "Y";
    case M680X_REG_S: return "SP";
    case M680X_REG_PC: return "PC";
    case M680X_REG_CC: return "CCR";
    case M680X_REG_TMP2: return "TMP2";
    case M680X_REG_TMP3: return "TMP3";
    default: return "?";
    }
}

// Reads an upper-case word (a register name) at `p`.
std::string readWord(const char*& p)
{
    std::string word;
    // Digits count as part of the word so that "TMP2" is read whole. The casts matter because
    // these functions are undefined for negative char values.
    while (std::isupper(static_cast<unsigned char>(*p)) || std::isdigit(static_cast<unsigned char>(*p))) {
        word += *p++;
    }
    return word;
}

// Moves `p` to the first character that is not a digit of the base.
long readNumber(const char*& p, int base) { return std::strtol(p, const_cast<char**>(&p), base); }

void skipSeparators(const char*& p)
{
    while (*p == ' ' || *p == ',') ++p;
}

// Capstone counts the register of "LDAA" or "PSHX" as an operand.
std::vector<const cs_m680x_op*> shownOperands(const cs_insn& insn)
{
    // The pointers refer into `insn.detail`, so they are valid no longer than the instruction, and
    // Capstone must have been run with details switched on.
    std::vector<const cs_m680x_op*> shown;
    const cs_m680x& m680x = insn.detail->m680x;
    for (int i = 0; i < m680x.op_count; ++i) {
        const bool inMnemonic = (i == 0 && (m680x.flags & M680X_FIRST_OP_IN_MNEM)) ||
                                (i == 1 && (m680x.flags & M680X_SECOND_OP_IN_MNEM));
        if (!inMnemonic) shown.push_back(&m680x.operands[i]);
    }
    return shown;
}

// The base register of an indexed operand, with the sign of an increment
// before ("1,-X") or after it ("1,X-"), which turns the amount read before
// into a negative one.
void readBaseRegister(const char*& p, OperandValues& values)
{
    const char before = (*p == '+' || *p == '-') ? *p++ : 0;
    const std::string word = readWord(p);
    const char after = (*p == '+' || *p == '-') ? *p++ : 0;
    // Has to run before the base is pushed, while the amount is still the last value. "1,X-" thus
    // becomes "65535", "X", "post".
    if ((before == '-' || after == '-') && !values.empty()) {
        values.back() = number(-std::atol(values.back().c_str()));
    }
    values.push_back(word.empty() ? "?" : word);
    if (after != 0) values.push_back("post");
}

} // namespace

std::string joined(const OperandValues& values)
{
    std::string text;
    for (const std::string& value : values) text += (text.empty() ? "" : " ") + value;
    return text;
}

OperandValues capstoneOperandValues(const cs_insn& insn)
{
    OperandValues values;
    for (const cs_m680x_op* shown : shownOperands(insn)) {
        const cs_m680x_op& op = *shown;
        switch (op.type) {
        case M680X_OP_REGISTER: values.push_back(registerName(op.reg)); break;
        // A one-byte immediate is cut to 8 bits, so a sign-extended -1 gives 255 instead of 65535.
        case M680X_OP_IMMEDIATE: values.push_back(number(op.imm & (op.size == 1 ? 0xFF : 0xFFFF))); break;
        case M680X_OP_EXTENDED: values.push_back(number(op.ext.address)); break;
        case M680X_OP_DIRECT: values.push_back(number(op.direct_addr)); break;
        case M680X_OP_RELATIVE: values.push_back(number(op.rel.offset)); break;
        case M680X_OP_CONSTANT: values.push_back(number(op.const_val)); break;
        case M680X_OP_INDEXED:
            if (op.idx.flags & M680X_IDX_INDIRECT) values.push_back("[");
            if (op.idx.offset_reg != M680X_REG_INVALID) {
                values.push_back(registerName(op.idx.offset_reg));
            } else {
                // Increments and decrements run from 1 to 8 and are not zero, so a zero inc_dec
                // means that the plain offset applies.
                values.push_back(number(op.idx.inc_dec != 0 ? op.idx.inc_dec : op.idx.offset));
            }
            values.push_back(registerName(op.idx.base_reg));
            if (op.idx.flags & M680X_IDX_POST_INC_DEC) values.push_back("post");
            break;
        default: values.push_back("?"); break;
        }
    }
    return values;
}

OperandValues objdumpOperandValues(const std::string& text, unsigned address, int length)
{
    // The tab divides mnemonic from operands; without one there are no operands, and the list
    // stays empty.
    const size_t tab = text.find('\t');
    if (tab == std::string::npos) return {};
    std::string operands = text.substr(tab + 1);
    // Braces repeat a computed address ("0x9,PC {0x943}"), except for an
    // extended CALL, where they hold the address and the page
    // ("call 0x3109d3 {0x89d3, 0xc0}").
    for (size_t brace; (brace = operands.find(" {")) != std::string::npos;) {
        // Each pass removes one pair of braces, which ends the loop. "0x9,PC {0x943}" shrinks to
        // "0x9,PC", while the CALL example keeps the inside and yields 35283 and 192.
        const size_t close = operands.find('}', brace);
        const std::string inside = operands.substr(brace + 2, close - brace - 2);
        if (text.compare(0, 4, "call") == 0 && inside.find(',') != std::string::npos) {
            operands = inside;
        } else {
            operands.erase(brace, close - brace + 1);
        }
    }
    OperandValues values;
    const char* p = operands.c_str();
    while (*p != '\0') {
        skipSeparators(p);
        // These markers tell the addressing mode, which the value lists do not record.
        if (*p == '#' || *p == '*') ++p;
        if (*p == '[') {
            values.push_back("[");
            ++p;
        }
        if (*p == '<') { // "<invalid op: 0xe2>"
            values.push_back("?");
            p = std::strchr(p, '>') + 1;
        } else if (std::strncmp(p, "0x0x", 4) == 0) {
            // This prefix marks a branch target and is tested ahead of plain "0x", which would
            // read a 0 and stop at the second x. Target 0x1000 of a two-byte branch at 0x1000
            // becomes -2, or "65534".
            p += 4;
            values.push_back(number(readNumber(p, 16) - static_cast<long>(address + length)));
        } else if (std::strncmp(p, "0x", 2) == 0) {
            p += 2;
            values.push_back(number(readNumber(p, 16)));
        } else if (std::isdigit(static_cast<unsigned char>(*p))) {
            values.push_back(number(readNumber(p, 10)));
        } else {
            const char* wordStart = p;
            readBaseRegister(p, values);
            // Steps over a character that no branch recognised; without it the loop would stay on
            // the same spot forever.
            if (p == wordStart && *p != '\0') ++p;
        }
        if (*p == ']') ++p;
    }
    return values;
}

// Walks the record in operand order, in which the source of a move comes first.
OperandValues decoderOperandValues(const Instruction& instruction)
{
    OperandValues values;
    for (int i = 0; i < instruction.operandCount; ++i) {
        const Operand& op = instruction.operands[i];
        switch (op.kind) {
        case OperandKind::LoopCounter: values.push_back(registerName(op.counter)); break;
        case OperandKind::RegisterPair:
            values.push_back(registerName(op.source));
            values.push_back(registerName(op.destination));
            break;
        case OperandKind::Indexed:
            // Gives a lone "?" without the base register, matching what objdump's "<invalid op:
            // ...>" turns into.
            if (op.form == IndexedForm::OffsetNotAllowed) {
                values.push_back("?");
                break;
            }
            if (isIndirect(op)) values.push_back("[");
            // An accumulator takes the place of the numeric offset, so exactly one of the two is
            // pushed.
            if (op.accumulator != Register::None) {
                values.push_back(registerName(op.accumulator));
            } else {
                values.push_back(number(op.value));
            }
            values.push_back(registerName(op.base));
            if (op.form == IndexedForm::AutoPost) values.push_back("post");
            break;
        // Covers immediates, addresses, masks, pages and branch offsets; negative offsets wrap in
        // number().
        default: values.push_back(number(op.value)); break;
        }
    }
    return values;
}
