#include "platform/win32/win32_paint_context.h"

namespace {
constexpr int CellHeight = 16;
} // namespace

Win32PaintContext::Win32PaintContext(HDC deviceContext) : deviceContext_(deviceContext)
{
    SelectObject(deviceContext_, fixedFont());
    SetTextColor(deviceContext_, RGB(0, 0, 0));
    SetBkColor(deviceContext_, RGB(255, 255, 255));
    SetBkMode(deviceContext_, OPAQUE);
}

void Win32PaintContext::setBackgroundColor(Rgb color)
{
    SetBkColor(deviceContext_, RGB(color.red, color.green, color.blue));
}

void Win32PaintContext::textOut(int x, int y, const char* text, int length)
{
    TextOutA(deviceContext_, x, y, text, length);
}

int Win32PaintContext::characterWidth()
{
    TEXTMETRICA metrics{};
    GetTextMetricsA(deviceContext_, &metrics);
    return metrics.tmAveCharWidth;
}

HFONT fixedFont()
{
    static const HFONT font =
        CreateFontA(CellHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
    return font;
}
