#include "decoder/instruction_decoder.h"

#include <cstring>

#include "decoder/hex_text.h"
#include "decoder/indexed_postbytes.h"
#include "decoder/loop_postbytes.h"
#include "decoder/opcode_maps.h"
#include "decoder/transfer_postbytes.h"

namespace {
using S = OperandStep;

void appendText(InstructionDecoder& decoder, const char* text)
{
    char* buffer = decoder.instructionText;
    std::strncat(buffer, text, InstructionTextSize - 1 - std::strlen(buffer));
}

void appendHex(InstructionDecoder& decoder, uint8_t byte) { appendText(decoder, hexByteText(byte)); }

// Places the mnemonic and starts the operands of an opcode-map cell.
int startOperands(InstructionDecoder& decoder, const OpcodeEntry& entry)
{
    const ModeRule& rule = modeRule(entry.mode);
    appendText(decoder, entry.mnemonic);
    appendText(decoder, rule.mnemonicSuffix);
    decoder.operandStep = rule.firstStep;
    decoder.followingStep = rule.followingStep;
    decoder.followingSeparator = rule.followingSeparator;
    return rule.firstStep == S::NoOperand ? 0 : 1;
}

// An operand is complete: start the following one, or finish the instruction.
int operandComplete(InstructionDecoder& decoder)
{
    if (decoder.followingStep != S::NoOperand) {
        appendText(decoder, decoder.followingSeparator);
        decoder.operandStep = decoder.followingStep;
        decoder.followingStep = S::NoOperand;
        return 1;
    }
    if (decoder.destinationText != nullptr) {
        appendText(decoder, ", ");
        appendText(decoder, decoder.destinationText);
    }
    return 0;
}

int indexedPostbyte(InstructionDecoder& decoder, uint8_t byte)
{
    const IndexedPostbyte& entry = indexedPostbytes[byte];
    appendText(decoder, entry.text);
    if (entry.offsetStep == S::NoOperand) {
        return operandComplete(decoder);
    }
    decoder.offsetSuffix = entry.suffix;
    decoder.operandStep = entry.offsetStep;
    return 1;
}

// The forms that need offset bytes are not valid where only the postbyte
// is allowed; they take no offset bytes there.
const char* shortIndexedText(uint8_t byte)
{
    const IndexedPostbyte& entry = indexedPostbytes[byte];
    return entry.offsetStep == S::NoOperand ? entry.text : "??";
}

// The magnitude of a negative 9-bit offset whose low byte is `byte`.
void appendNegativeOffset(InstructionDecoder& decoder, uint8_t byte)
{
    appendText(decoder, byte == 0 ? "100" : hexByteText(static_cast<uint8_t>(256 - byte)));
}

int loopPostbyte(InstructionDecoder& decoder, uint8_t byte)
{
    appendText(decoder, loopFormText(byte));
    appendText(decoder, loopRegisterText(byte));
    if ((byte & 0x10) != 0) {
        appendText(decoder, "-");
        decoder.offsetSuffix = "";
        decoder.operandStep = S::NegativeOffset;
    } else {
        decoder.operandStep = S::LastByte;
    }
    return 1;
}

int continueOperand(InstructionDecoder& decoder, uint8_t byte)
{
    switch (decoder.operandStep) {
    case S::NoOperand:
        return 0;
    case S::LastByte:
    case S::BranchOffset:
        appendHex(decoder, byte);
        return operandComplete(decoder);
    case S::TwoBytesLeft:
    case S::ThreeBytesLeft:
    case S::FourBytesLeft:
        appendHex(decoder, byte);
        appendText(decoder, " ");
        decoder.operandStep = static_cast<S>(static_cast<int>(decoder.operandStep) - 1);
        static_assert(static_cast<int>(S::FourBytesLeft) - static_cast<int>(S::LastByte) == 3,
                      "the steps from LastByte to FourBytesLeft count the bytes left");
        return 1;
    case S::ImmediateHigh:
        appendHex(decoder, byte);
        decoder.operandStep = S::LastByte;
        return 1;
    case S::CallPostbyte:
        if (indexedPostbytes[byte].text[0] == '[') {
            decoder.followingStep = S::NoOperand;
        }
        return indexedPostbyte(decoder, byte);
    case S::IndexedPostbyte:
        return indexedPostbyte(decoder, byte);
    case S::OffsetHigh:
        appendHex(decoder, byte);
        decoder.operandStep = S::OffsetLow;
        return 1;
    case S::OffsetLow:
        appendHex(decoder, byte);
        appendText(decoder, decoder.offsetSuffix);
        return operandComplete(decoder);
    case S::NegativeOffset:
        appendNegativeOffset(decoder, byte);
        appendText(decoder, decoder.offsetSuffix);
        return operandComplete(decoder);
    case S::LoopPostbyte:
        return loopPostbyte(decoder, byte);
    case S::TransferPostbyte:
        appendText(decoder, transferPostbyteText(byte));
        return 0;
    case S::Page2Opcode:
        return startOperands(decoder, page2Map[byte]);
    case S::ShortIndexedPostbyte:
        appendText(decoder, shortIndexedText(byte));
        return operandComplete(decoder);
    case S::ShortIndexedDestination:
        decoder.destinationText = shortIndexedText(byte);
        return operandComplete(decoder);
    }
    return 0;
}
} // namespace

int decodeByte(InstructionDecoder& decoder, uint8_t byte, int continuing)
{
    if (continuing == 0) {
        resetInstructionDecoder(decoder);
    } else if (decoder.instructionLength == MaxInstructionLength) {
        // No instruction is longer; a caller feeding on gets the same answer.
        return 0;
    }
    decoder.instructionBytes[decoder.instructionLength++] = byte;
    if (continuing == 0) {
        return startOperands(decoder, page1Map[byte]);
    }
    return continueOperand(decoder, byte);
}

void resetInstructionDecoder(InstructionDecoder& decoder) { decoder = InstructionDecoder{}; }
