#include "decoder/loop_postbytes.h"

namespace {
// Bits 7 and 6 both set are not valid loop forms.
constexpr const char* loopForms[8] = {
    "DBEQ ", "DBNE ", "TBEQ ", "TBNE ", "IBEQ ", "IBNE ", "DB/TB/IB?? ", "DB/TB/IB?? ",
};
// The codes 2 and 3 name no counter and print nothing.
constexpr const char* loopRegisters[8] = {"A,", "B,", "", "", "D,", "X,", "Y,", "SP,"};
} // namespace

const char* loopFormText(uint8_t postbyte) { return loopForms[postbyte >> 5]; }

const char* loopRegisterText(uint8_t postbyte) { return loopRegisters[postbyte & 0x07]; }
