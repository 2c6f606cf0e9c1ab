#include "decoder/transfer_postbytes.h"

namespace {
// Rows are the high nibble (bit 7: TFR or SEX 0, EXG 1; bits 6 to 4: the
// source), columns bits 2 to 0 (the destination).
constexpr const char* transferTexts[16][8] = {
    // 0x
    {"TFR A, A", "TFR A, B", "TFR A, CCR", "SEX A, TMP2 (reserved)",
     "SEX A, D", "SEX A, X", "SEX A, Y", "SEX A, SP"},
    // 1x
    {"TFR B, A", "TFR B, B", "TFR B, CCR", "SEX B, TMP2 (reserved)",
     "SEX B, D", "SEX B, X", "SEX B, Y", "SEX B, SP"},
    // 2x
    {"TFR CCR, A", "TFR CCR, B", "TFR CCR, CCR", "SEX CCR, TMP2 (reserved)",
     "SEX CCR, D", "SEX CCR, X", "SEX CCR, Y", "SEX CCR, SP"},
    // 3x
    {"TFR TMP3, A (reserved)", "TFR TMP3, B (reserved)", "TFR TMP3, CCR (reserved)", "TFR TMP3, TMP2 (reserved)",
     "TFR TMP3, D (reserved)", "TFR TMP3, X (reserved)", "TFR TMP3, Y (reserved)", "TFR TMP3, SP (reserved)"},
    // 4x
    {"TFR B, A", "TFR B, B", "TFR B, CCR", "TFR D, TMP2 (reserved)",
     "TFR D, D", "TFR D, X", "TFR D, Y", "TFR D, SP"},
    // 5x
    {"TFR X, A", "TFR X, B", "TFR X, CCR", "TFR X, TMP2 (reserved)",
     "TFR X, D", "TFR X, X", "TFR X, Y", "TFR X, SP"},
    // 6x
    {"TFR Y, A", "TFR Y, B", "TFR Y, CCR", "TFR Y, TMP2 (reserved)",
     "TFR Y, D", "TFR Y, X", "TFR Y, Y", "TFR Y, SP"},
    // 7x
    {"TFR SP, A", "TFR SP, B", "TFR SP, CCR", "TFR SP, TMP2 (reserved)",
     "TFR SP, D", "TFR SP, X", "TFR SP, Y", "TFR SP, SP"},
    // 8x
    {"EXG A,A", "EXG A,B", "EXG A,CCR", "EXG $00:A,TMP2 (reserved)",
     "EXG $00:A,D", "EXG $00:A,X", "EXG $00:A,Y", "EXG $00:A,SP"},
    // 9x
    {"EXG B,A", "EXG B,B", "EXG B,CCR", "EXG $00:B,TMP2 (reserved)",
     "EXG $00:B,D", "EXG $00:B,X", "EXG $00:B,Y", "EXG $00:B,SP"},
    // Ax
    {"EXG CCR,A", "EXG CCR,B", "EXG CCR,CCR", "EXG $00:CCR,TMP2 (reserved)",
     "EXG $00:CCR,D", "EXG $00:CCR,X", "EXG $00:CCR,Y", "EXG $00:CCR,SP"},
    // Bx
    {"EXG TMP3,A (reserved)", "EXG TMP3,B (reserved)", "EXG TMP3,CCR (reserved)", "EXG TMP3,TMP2 (reserved)",
     "EXG TMP3,D (reserved)", "EXG TMP3,X (reserved)", "EXG TMP3,Y (reserved)", "EXG TMP3,SP (reserved)"},
    // Cx
    {"EXG A->B,B->A", "EXG B->B,$FF->A", "EXG B->CCR,$FF:CCR->D", "EXG D,TMP2 (reserved)",
     "EXG D,D", "EXG D,X", "EXG D,Y", "EXG D,SP"},
    // Dx
    {"EXG XL->A,$00:A->X", "EXG XL->B,$FF:B->X", "EXG XL->CCR,$FF:CCR->X", "EXG X,TMP2 (reserved)",
     "EXG X,D", "EXG X,X", "EXG X,Y", "EXG X,SP"},
    // Ex
    {"EXG YL->A,$00:A->Y", "EXG YL->B,$FF:B->Y", "EXG YL->CCR,$FF:CCR->Y", "EXG Y,TMP2 (reserved)",
     "EXG Y,D", "EXG Y,X", "EXG Y,Y", "EXG Y,SP"},
    // Fx
    {"EXG SPL->A,$00:A->SP", "EXG SPL->B,$FF:B->SP", "EXG SPL->CCR,$FF:CCR->SP", "EXG SP,TMP2 (reserved)",
     "EXG SP,D", "EXG SP,X", "EXG SP,Y", "EXG SP,SP"},
};
} // namespace

const char* transferPostbyteText(uint8_t postbyte)
{
    if ((postbyte & 0x08) != 0) {
        return "TFR/EXG/SEX??";
    }
    return transferTexts[postbyte >> 4][postbyte & 0x07];
}
