#include "platform/win32/win32_paint_context.h"

#include "platform/win32/win32_dpi.h"

namespace {
constexpr int CellHeight = 16;

HFONT fixedFontOfCell(int height, int width)
{
    return CreateFontA(height, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
}
} // namespace

Win32PaintContext::Win32PaintContext(HDC deviceContext, HFONT font, UINT dpi)
    : deviceContext_(deviceContext), dpi_(dpi)
{
    SelectObject(deviceContext_, font);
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
    TextOutA(deviceContext_, scaledToDpi(x, dpi_), scaledToDpi(y, dpi_), text, length);
}

int Win32PaintContext::characterWidth()
{
    TEXTMETRICA metrics{};
    GetTextMetricsA(deviceContext_, &metrics);
    const int dpi = static_cast<int>(dpi_);
    return (metrics.tmAveCharWidth * static_cast<int>(LayoutDpi) + dpi - 1) / dpi;
}

HFONT createFixedFont(UINT dpi)
{
    const HFONT layoutFont = fixedFontOfCell(CellHeight, 0);
    if (dpi == LayoutDpi) return layoutFont;
    const int layoutWidth = cellWidth(layoutFont);
    DeleteObject(layoutFont);
    return fixedFontOfCell(scaledToDpi(CellHeight, dpi), scaledToDpi(layoutWidth, dpi));
}

int cellWidth(HFONT font)
{
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return metrics.tmAveCharWidth;
}
