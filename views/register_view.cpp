#include "views/register_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "decoder/hex_text.h"
#include "link/stop_reason.h"
#include "link/target.h"
#include "views/code_listing.h"
#include "views/symbolic_names.h"

namespace {
constexpr int ViewX = 200;
// Between the client area's top and the SP line at y 50, from the dump's
// left edge: nothing else is painted there, and the listing starts at x 500.
constexpr int StatusLineX = 20;
constexpr int StatusLineY = 30;

// A text from `x`, cut a cell before the listing's column.
void paintUpToListing(PaintContext& context, int x, int y, const std::string& text)
{
    const int room = (ListingLeft - x) / context.characterWidth() - 1;
    const int length = std::min(static_cast<int>(text.size()), room);
    if (length > 0) context.textOut(x, y, text.c_str(), length);
}

void paintLine(const TargetState& ts, PaintContext& context, const char* line, int index, int y)
{
    context.setBackgroundColor(registerChanged(ts, index) ? Green : White);
    context.textOut(ViewX, y, line, static_cast<int>(std::strlen(line)));
}
} // namespace

void putRegisterDigits(const TargetState& ts, int index, char* slot)
{
    if (index == CcrOffset) {
        std::memcpy(slot, hexByteText(ts.registers.bytes[CcrOffset]), 2);
    } else {
        std::memcpy(slot, hexWordText(&ts.registers.bytes[index]), 4);
    }
}

void putPageDigits(const TargetState& ts, char* slot) { std::memcpy(slot, hexByteText(ts.currentPage), 2); }

bool registerChanged(const TargetState& ts, int index)
{
    if (ts.registers.bytes[index] != ts.previousRegisters.bytes[index]) return true;
    return index != CcrOffset && ts.registers.bytes[index + 1] != ts.previousRegisters.bytes[index + 1];
}

void putFlagLetters(const TargetState& ts, char* slot)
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

uint16_t programCounter(const TargetState& ts)
{
    return static_cast<uint16_t>(ts.registers.bytes[PcOffset] << 8 | ts.registers.bytes[PcOffset + 1]);
}

std::string stopReasonLine(const Target& target, const SymbolTable* symbols)
{
    const WindowWatchpoint& watchpoint = target.watchpoint;
    if (!watchpoint.reasonRead) return {};
    return stopReasonText(comparatorsOf(watchpoint.module), programCounter(target.targetState),
                          watchpoint.bytes.data(), symbolNames(symbols));
}

void paintRegisterView(const Target& target, PaintContext& context) { paintRegisterView(target, context, nullptr); }

void paintRegisterView(const Target& target, PaintContext& context, const SymbolTable* symbols)
{
    const TargetState& ts = target.targetState;
    if (ts.registersValid == 0) return;
    const std::string reason = stopReasonLine(target, symbols);
    if (!reason.empty()) {
        context.setBackgroundColor(White);
        paintUpToListing(context, StatusLineX, StatusLineY, reason);
    }
    char spLine[] = "SP  = 0x0000";
    char pcLine[] = "PC  = 0x[00]0000";
    char iyLine[] = "IY  = 0x0000";
    char ixLine[] = "IX  = 0x0000";
    char dLine[] = " D  = 0x0000";
    char ccrLine[] = "CCR = 0x00   S X H I N Z V C";
    int y = 50;
    putRegisterDigits(ts, SpOffset, &spLine[8]);
    paintLine(ts, context, spLine, SpOffset, y);

    // The page digits take no part in the PC line's colour.
    putRegisterDigits(ts, PcOffset, &pcLine[12]);
    putPageDigits(ts, &pcLine[9]);
    y += 20;
    paintLine(ts, context, pcLine, PcOffset, y);

    struct Line {
        char* text;
        int index;
    };
    for (const Line& line : {Line{iyLine, IyOffset}, Line{ixLine, IxOffset}, Line{dLine, DOffset}}) {
        putRegisterDigits(ts, line.index, &line.text[8]);
        y += 20;
        paintLine(ts, context, line.text, line.index, y);
    }

    putRegisterDigits(ts, CcrOffset, &ccrLine[8]);
    putFlagLetters(ts, &ccrLine[13]);
    y += 20;
    paintLine(ts, context, ccrLine, CcrOffset, y);

    // The instruction line stays on white, and so does what is painted after
    // it. PC moved without a stop sequence (SET PC, Read Registers): the
    // instruction there is not read yet.
    context.setBackgroundColor(White);
    y += 40;
    const char* instruction = target.pcDecoder.instructionText;
    char notRead[48];
    if (target.pcInstructionAddress != programCounter(ts)) {
        std::snprintf(notRead, sizeof notRead, "- at %04X: not read; step or List Code", programCounter(ts));
        instruction = notRead;
    }
    context.textOut(ViewX, y, instruction, static_cast<int>(std::strlen(instruction)));
    if (symbols == nullptr) return;
    paintUpToListing(context, ViewX, y + 20, placeLine(*symbols, programCounter(ts)));
}
