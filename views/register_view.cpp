#include "views/register_view.h"

#include <cstring>
#include <initializer_list>

#include "decoder/hex_text.h"
#include "link/target_state.h"

namespace {
TargetState& ts = targetState;

char spLine[] = "SP  = 0x0000";
char pcLine[] = "PC  = 0x[00]0000";
char iyLine[] = "IY  = 0x0000";
char ixLine[] = "IX  = 0x0000";
char dLine[] = " D  = 0x0000";
char ccrLine[] = "CCR = 0x00   S X H I N Z V C";

constexpr int ViewX = 200;

void paintLine(PaintContext& context, const char* line, int index, int y)
{
    context.setBackgroundColor(registerChanged(index) ? Green : White);
    context.textOut(ViewX, y, line, static_cast<int>(std::strlen(line)));
}
} // namespace

void putRegisterDigits(int index, char* slot)
{
    if (index == CcrOffset) {
        std::memcpy(slot, hexByteText(ts.registers.bytes[CcrOffset]), 2);
    } else {
        std::memcpy(slot, hexWordText(&ts.registers.bytes[index]), 4);
    }
}

void putPageDigits(char* slot) { std::memcpy(slot, hexByteText(ts.currentPage), 2); }

bool registerChanged(int index)
{
    if (ts.registers.bytes[index] != ts.previousRegisters.bytes[index]) return true;
    return index != CcrOffset && ts.registers.bytes[index + 1] != ts.previousRegisters.bytes[index + 1];
}

void putFlagLetters(char* slot)
{
    const uint8_t now = ts.registers.bytes[CcrOffset];
    const uint8_t before = ts.previousRegisters.bytes[CcrOffset];
    for (int k = 0; k < 8; ++k) {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> k);
        char shown;
        if ((now & bit) && !(before & bit)) {
            shown = '^';
        } else if (!(now & bit) && (before & bit)) {
            shown = '!';
        } else {
            shown = (now & bit) ? "SXHINZVC"[k] : "sxhinzvc"[k];
        }
        slot[2 * k] = shown;
    }
}

void paintRegisterView(PaintContext& context)
{
    if (ts.registersValid == 0) return;
    int y = 50;
    putRegisterDigits(SpOffset, &spLine[8]);
    paintLine(context, spLine, SpOffset, y);

    // The page digits take no part in the PC line's colour.
    putRegisterDigits(PcOffset, &pcLine[12]);
    putPageDigits(&pcLine[9]);
    y += 20;
    paintLine(context, pcLine, PcOffset, y);

    struct Line {
        char* text;
        int index;
    };
    for (const Line& line : {Line{iyLine, IyOffset}, Line{ixLine, IxOffset}, Line{dLine, DOffset}}) {
        putRegisterDigits(line.index, &line.text[8]);
        y += 20;
        paintLine(context, line.text, line.index, y);
    }

    putRegisterDigits(CcrOffset, &ccrLine[8]);
    putFlagLetters(&ccrLine[13]);
    y += 20;
    paintLine(context, ccrLine, CcrOffset, y);

    // The instruction line stays on white, and so does what is painted after it.
    context.setBackgroundColor(White);
    y += 40;
    context.textOut(ViewX, y, pcDecoder.instructionText,
                    static_cast<int>(std::strlen(pcDecoder.instructionText)));
}
