#include "decoder/loop_postbytes.h"

namespace {
// Bits 7 and 6 both set are not valid loop forms.
constexpr const char* loopForms[8] = {
    "DBEQ", "DBNE", "TBEQ", "TBNE", "IBEQ", "IBNE", "DB/TB/IB??", "DB/TB/IB??",
};
// The codes 2 and 3 name no counter.
constexpr Register loopCounters[8] = {
    Register::A, Register::B, Register::None, Register::None, Register::D, Register::X, Register::Y, Register::SP,
};
} // namespace

LoopPostbyte loopPostbyte(uint8_t lb)
{
    return {loopForms[lb >> 5], loopCounters[lb & 0x07], (lb & 0x10) != 0 ? -256 : 0};
}
