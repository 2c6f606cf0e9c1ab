#include "decoder/transfer_postbytes.h"

namespace {
using enum Register;

// The register codes of bits 6 to 4 and of bits 2 to 0; code 3 names a
// register that is reserved.
constexpr Register sources[8] = {A, B, CCR, TMP3, D, X, Y, SP};
constexpr Register destinations[8] = {A, B, CCR, TMP2, D, X, Y, SP};
} // namespace

TransferPostbyte transferPostbyte(uint8_t eb)
{
    if ((eb & 0x08) != 0) return {"TFR/EXG/SEX??", None, None};
    const int source = (eb >> 4) & 0x07;
    const int destination = eb & 0x07;
    // A transfer from A, B or CCR to TMP2, D, X, Y or SP extends the sign: SEX.
    const char* transfer = source <= 2 && destination >= 3 ? "SEX" : "TFR";
    return {(eb & 0x80) != 0 ? "EXG" : transfer, sources[source], destinations[destination]};
}
