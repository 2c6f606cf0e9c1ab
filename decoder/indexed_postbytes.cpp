#include "decoder/indexed_postbytes.h"

namespace {
using enum IndexedForm;

constexpr Register indexRegisters[4] = {Register::X, Register::Y, Register::SP, Register::PC};

struct OffsetForm {
    IndexedForm form;
    Register accumulator;
    int value;
    int offsetBytes;
};

// 111rr000 to 111rr111, by bits 2 to 0.
constexpr OffsetForm offsetForms[8] = {
    {Offset9, Register::None, 0, 1},
    {Offset9, Register::None, -256, 1},
    {Offset16, Register::None, 0, 2},
    {Offset16Indirect, Register::None, 0, 2},
    {AccumulatorOffset, Register::A, 0, 0},
    {AccumulatorOffset, Register::B, 0, 0},
    {AccumulatorOffset, Register::D, 0, 0},
    {AccumulatorDIndirect, Register::D, 0, 0},
};
} // namespace

IndexedPostbyte indexedPostbyte(uint8_t xb)
{
    const Register base = indexRegisters[xb >> 6];
    // rr0nnnnn: nnnnn is a signed 5-bit offset.
    if ((xb & 0x20) == 0) {
        return {Offset5, base, Register::None, (xb & 0x0F) - (xb & 0x10), 0};
    }
    if ((xb & 0xE0) == 0xE0) {
        const OffsetForm& offset = offsetForms[xb & 0x07];
        return {offset.form, indexRegisters[(xb >> 3) & 0x03], offset.accumulator, offset.value, offset.offsetBytes};
    }
    // rr1pnnnn: p before or after the access; nnnn 0 to 7 add 1 to 8, 8 to
    // 15 subtract 8 down to 1.
    const int amount = xb & 0x0F;
    return {(xb & 0x10) == 0 ? AutoPre : AutoPost, base, Register::None, amount < 8 ? amount + 1 : amount - 16, 0};
}
