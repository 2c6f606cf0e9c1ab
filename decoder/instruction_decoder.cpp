// Placeholder until the opcode tables land: every byte is a one-byte instruction.
#include "decoder/instruction_decoder.h"

#include <cstring>

int decodeByte(InstructionDecoder& decoder, uint8_t byte, int continuing)
{
    if (continuing == 0) {
        resetInstructionDecoder(decoder);
    }
    if (decoder.instructionLength < MaxInstructionLength) {
        decoder.instructionBytes[decoder.instructionLength++] = byte;
    }
    return 0;
}

void resetInstructionDecoder(InstructionDecoder& decoder) { decoder = InstructionDecoder{}; }
