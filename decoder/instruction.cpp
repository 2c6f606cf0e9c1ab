#include "decoder/instruction.h"

namespace {
// In the order of Register.
constexpr const char* registerNames[] = {"", "A", "B", "D", "X", "Y", "SP", "PC", "CCR", "TMP2", "TMP3"};
static_assert(sizeof(registerNames) / sizeof(registerNames[0]) == static_cast<int>(Register::TMP3) + 1);
} // namespace

const char* registerName(Register reg) { return registerNames[static_cast<int>(reg)]; }
