/*
 * Turns CPU12 code bytes into an instruction record, either one byte per call with the text
 * reprinted each time, or in one go from a buffer without text. Both paths run through takeByte,
 * which sends the opcode, and the byte after a page 2 prefix, to startMode and later bytes to the
 * operand of the current slot. Slots follow the byte order of the encoding, while a slot's place
 * says where its operand stands in the record.
 */
#include "decoder/instruction_decoder.h"

#include <cstring>

#include "decoder/indexed_postbytes.h"
#include "decoder/instruction_printer.h"
#include "decoder/loop_postbytes.h"
#include "decoder/mode_operands.h"
#include "decoder/opcode_maps.h"
#include "decoder/transfer_postbytes.h"

namespace {
using K = OperandKind;

// In the order of OperandKind: the bytes each kind takes; an indexed operand
// learns from its postbyte how many offset bytes follow.
constexpr uint8_t operandSizes[] = {
    1, // Immediate8
    2, // Immediate16
    1, // Direct
    2, // Extended
    1, // Indexed
    1, // Relative8
    2, // Relative9: the postbyte and the low byte
    2, // Relative16
    1, // Mask
    1, // Page
    1, // LoopCounter
    1, // RegisterPair
};
static_assert(sizeof(operandSizes) == static_cast<int>(K::RegisterPair) + 1);

// Needs a slot below the instruction's operandCount; once the last operand is complete there is no
// current slot.
const OperandSlot& currentSlot(const InstructionDecoder& decoder)
{
    return modeOperands(decoder.instruction.mode).slots[decoder.slot];
}

// Takes the mnemonic and the operands of an opcode-map cell.
void startMode(InstructionDecoder& decoder, const OpcodeEntry& entry)
{
    Instruction& instruction = decoder.instruction;
    instruction.mnemonic = entry.mnemonic;
    instruction.mode = entry.mode;
    const ModeOperands& operands = modeOperands(entry.mode);
    instruction.operandCount = operands.count;
    for (int i = 0; i < operands.count; ++i) {
        const OperandSlot& slot = operands.slots[i];
        Operand& operand = instruction.operands[slot.place];
        operand = Operand{};
        operand.kind = slot.kind;
        operand.role = slot.role;
        operand.size = operandSizes[static_cast<int>(slot.kind)];
    }
    decoder.slot = 0;
}

// Bytes of a multi-byte value come high byte first.
void placeByte(Operand& operand, uint8_t byte, int bytesLeft)
{
    // ORs into the value, so the bits the byte lands on must still be zero: 12 34 gives 0x1200
    // with one byte left, then 0x1234.
    operand.value |= byte << (8 * bytesLeft);
}

int32_t signExtended(int32_t value, int bits)
{
    const int32_t sign = 1 << (bits - 1);
    // Flipping the sign bit and subtracting it maps 0xFE in 8 bits to 0x7E - 0x80 = -2 and leaves
    // 0x7F at 127. Bits above the sign must be zero on entry.
    return (value ^ sign) - sign;
}

void takeIndexedByte(Operand& operand, uint8_t byte, bool postbyteOnly)
{
    if (operand.taken == 0) {
        const IndexedPostbyte xb = indexedPostbyte(byte);
        operand.form = xb.form;
        operand.base = xb.base;
        operand.accumulator = xb.accumulator;
        operand.value = xb.value;
        operand.size = static_cast<uint8_t>(1 + xb.offsetBytes);
        // A form with offset bytes is refused here, and the size of 1 ends the operand at its
        // postbyte, so the next byte goes to the following slot.
        if (postbyteOnly && xb.offsetBytes > 0) {
            operand.form = IndexedForm::OffsetNotAllowed;
            operand.value = 0;
            operand.size = 1;
        }
    } else if (operand.form == IndexedForm::Offset9) {
        operand.value += byte;
    } else {
        placeByte(operand, byte, operand.size - 1 - operand.taken);
        // Extending the sign before the low byte is in would set the high bits too early, so it
        // waits for the last byte.
        if (operand.taken + 1 == operand.size) operand.value = signExtended(operand.value, 16);
    }
}

// The loop postbyte names the mnemonic and the counter, and carries the sign
// of the offset in the next slot.
void takeLoopPostbyte(InstructionDecoder& decoder, Operand& counter, uint8_t byte)
{
    Instruction& instruction = decoder.instruction;
    const LoopPostbyte lb = loopPostbyte(byte);
    instruction.mnemonic = lb.mnemonic;
    counter.counter = lb.counter;
    Operand& offset = instruction.operands[modeOperands(instruction.mode).slots[decoder.slot + 1].place];
    // The offset starts at -256 or 0 and its low byte is added later: -256 + 0xFE = -2. Counting
    // the postbyte as taken leaves just that one byte to come.
    offset.value = lb.offsetSign;
    offset.taken = 1;
}

void takeTransferPostbyte(Instruction& instruction, Operand& pair, uint8_t byte)
{
    const TransferPostbyte eb = transferPostbyte(byte);
    instruction.mnemonic = eb.mnemonic;
    pair.source = eb.source;
    pair.destination = eb.destination;
    pair.value = byte;
    // With no operands left the instruction completes at this byte and prints as the mnemonic
    // alone.
    if (eb.source == Register::None) instruction.operandCount = 0;
}

void takeOperandByte(InstructionDecoder& decoder, uint8_t byte)
{
    Instruction& instruction = decoder.instruction;
    const OperandSlot& slot = currentSlot(decoder);
    Operand& operand = instruction.operands[slot.place];
    switch (operand.kind) {
    case K::Immediate8:
    case K::Direct:
    case K::Mask:
    case K::Page:
    case K::Immediate16:
    case K::Extended:
        placeByte(operand, byte, operand.size - 1 - operand.taken);
        break;
    case K::Relative8:
    case K::Relative16:
        placeByte(operand, byte, operand.size - 1 - operand.taken);
        // The size gives the width: a one-byte FE becomes -2, and a two-byte FF FE does too.
        if (operand.taken + 1 == operand.size) operand.value = signExtended(operand.value, 8 * operand.size);
        break;
    case K::Relative9:
        operand.value += byte;
        break;
    case K::Indexed:
        takeIndexedByte(operand, byte, slot.postbyteOnly);
        break;
    case K::LoopCounter:
        takeLoopPostbyte(decoder, operand, byte);
        break;
    case K::RegisterPair:
        takeTransferPostbyte(instruction, operand, byte);
        break;
    }
    operand.taken += 1;
    if (!operandComplete(operand)) return;
    decoder.slot += 1;
    // CALL's indirect forms read the page from memory with the address, so
    // no page byte follows them.
    if (isIndirect(operand) && decoder.slot < instruction.operandCount && currentSlot(decoder).kind == K::Page) {
        // The page is the last operand of its mode, so lowering the count drops it: slot 1 then
        // meets a count of 1 and the instruction is complete.
        instruction.operandCount -= 1;
    }
}

// Returns whether the instruction needs more bytes.
bool takeByte(InstructionDecoder& decoder, uint8_t byte, bool opcode)
{
    Instruction& instruction = decoder.instruction;
    // Read before the byte is stored and before completion is updated, so it tells whether the
    // earlier bytes left something to wait for.
    const bool awaited = instruction.length > 0 && !instruction.complete;
    if (instruction.length < MaxInstructionLength) instruction.bytes[instruction.length++] = byte;
    if (opcode) {
        startMode(decoder, page1Map[byte]);
    } else if (awaited && instruction.mode == AddressingMode::Page2) {
        // The second startMode replaces the prefix's empty mnemonic and its mode, which is what
        // lets the instruction complete.
        startMode(decoder, page2Map[byte]);
    } else if (awaited) {
        takeOperandByte(decoder, byte);
    }
    // Otherwise no operand takes the byte; it stays with the instruction.
    instruction.complete = instruction.mode != AddressingMode::Page2 && decoder.slot >= instruction.operandCount;
    return !instruction.complete;
}
} // namespace

int decodeByte(InstructionDecoder& decoder, uint8_t byte, int continuing)
{
    if (continuing == 0) resetInstructionDecoder(decoder);
    const bool more = takeByte(decoder, byte, continuing == 0);
    const Instruction& instruction = decoder.instruction;
    // Copies the whole array; instructionLength says how many of its bytes count.
    std::memcpy(decoder.instructionBytes, instruction.bytes, sizeof instruction.bytes);
    decoder.instructionLength = instruction.length;
    // The text is rewritten from its start, so anything a caller appended is lost with the next
    // byte.
    printInstruction(instruction, decoder.instructionText, InstructionTextSize);
    return more ? 1 : 0;
}

void resetInstructionDecoder(InstructionDecoder& decoder) { decoder = InstructionDecoder{}; }

// Stops at the byte that completes the instruction and ignores the rest; with `available` at 0 it
// reads nothing and the record's length stays 0.
Instruction decodeInstruction(const uint8_t* bytes, int available)
{
    InstructionDecoder decoder{};
    for (int i = 0; i < available && takeByte(decoder, bytes[i], i == 0); ++i) {
    }
    return decoder.instruction;
}
