#include "decoder/transfer_texts.h"

namespace {
// Rows are the high nibble (bit 7: TFR or SEX 0, EXG 1; bits 6 to 4: the
// source), columns bits 2 to 0 (the destination). Between 8-bit and 16-bit
// registers the texts say what moves where, as the CPU12 transfer table does.
constexpr const char* transferTexts[16][8] = {
    // 0x
    {"A, A", "A, B", "A, CCR", "A, TMP2 (reserved)",
     "A, D", "A, X", "A, Y", "A, SP"},
    // 1x
    {"B, A", "B, B", "B, CCR", "B, TMP2 (reserved)",
     "B, D", "B, X", "B, Y", "B, SP"},
    // 2x
    {"CCR, A", "CCR, B", "CCR, CCR", "CCR, TMP2 (reserved)",
     "CCR, D", "CCR, X", "CCR, Y", "CCR, SP"},
    // 3x
    {"TMP3, A (reserved)", "TMP3, B (reserved)", "TMP3, CCR (reserved)", "TMP3, TMP2 (reserved)",
     "TMP3, D (reserved)", "TMP3, X (reserved)", "TMP3, Y (reserved)", "TMP3, SP (reserved)"},
    // 4x
    {"B, A", "B, B", "B, CCR", "D, TMP2 (reserved)",
     "D, D", "D, X", "D, Y", "D, SP"},
    // 5x
    {"X, A", "X, B", "X, CCR", "X, TMP2 (reserved)",
     "X, D", "X, X", "X, Y", "X, SP"},
    // 6x
    {"Y, A", "Y, B", "Y, CCR", "Y, TMP2 (reserved)",
     "Y, D", "Y, X", "Y, Y", "Y, SP"},
    // 7x
    {"SP, A", "SP, B", "SP, CCR", "SP, TMP2 (reserved)",
     "SP, D", "SP, X", "SP, Y", "SP, SP"},
    // 8x
    {"A,A", "A,B", "A,CCR", "$00:A,TMP2 (reserved)",
     "$00:A,D", "$00:A,X", "$00:A,Y", "$00:A,SP"},
    // 9x
    {"B,A", "B,B", "B,CCR", "$00:B,TMP2 (reserved)",
     "$00:B,D", "$00:B,X", "$00:B,Y", "$00:B,SP"},
    // Ax
    {"CCR,A", "CCR,B", "CCR,CCR", "$00:CCR,TMP2 (reserved)",
     "$00:CCR,D", "$00:CCR,X", "$00:CCR,Y", "$00:CCR,SP"},
    // Bx
    {"TMP3,A (reserved)", "TMP3,B (reserved)", "TMP3,CCR (reserved)", "TMP3,TMP2 (reserved)",
     "TMP3,D (reserved)", "TMP3,X (reserved)", "TMP3,Y (reserved)", "TMP3,SP (reserved)"},
    // Cx
    {"A->B,B->A", "B->B,$FF->A", "B->CCR,$FF:CCR->D", "D,TMP2 (reserved)",
     "D,D", "D,X", "D,Y", "D,SP"},
    // Dx
    {"XL->A,$00:A->X", "XL->B,$FF:B->X", "XL->CCR,$FF:CCR->X", "X,TMP2 (reserved)",
     "X,D", "X,X", "X,Y", "X,SP"},
    // Ex
    {"YL->A,$00:A->Y", "YL->B,$FF:B->Y", "YL->CCR,$FF:CCR->Y", "Y,TMP2 (reserved)",
     "Y,D", "Y,X", "Y,Y", "Y,SP"},
    // Fx
    {"SPL->A,$00:A->SP", "SPL->B,$FF:B->SP", "SPL->CCR,$FF:CCR->SP", "SP,TMP2 (reserved)",
     "SP,D", "SP,X", "SP,Y", "SP,SP"},
};
} // namespace

const char* transferText(uint8_t eb) { return transferTexts[eb >> 4][eb & 0x07]; }
