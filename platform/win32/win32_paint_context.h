#pragma once
// The paint context on a Win32 device context from BeginPaint: TextOutA in
// the window's fixed-pitch font, opaque, so that the background colour fills
// exactly the cells of the text. Positions come in the layout's units of
// 96 DPI and are drawn at the window's DPI.

#include <windows.h>

#include "platform/platform.h"

class Win32PaintContext final : public PaintContext {
public:
    // `font` is the fixed-pitch font made for `dpi`.
    Win32PaintContext(HDC deviceContext, HFONT font, UINT dpi);
    void setBackgroundColor(Rgb color) override;
    void textOut(int x, int y, const char* text, int length) override;
    // The cell's width in the layout's units, rounded up: as many cells as
    // fit by it fit on the screen too.
    int characterWidth() override;

private:
    HDC deviceContext_;
    UINT dpi_;
};

// The fixed-pitch font of the client area at `dpi`, for the caller to
// delete. Its cells are 16 units high, the distance of the listing's and
// the dump's rows, and as wide as those of the font at 96 DPI, scaled: a
// font left to widen by itself grows by its own hinting (13 pixels for 12
// at 150 %), and the dump's rows would outgrow the client area.
HFONT createFixedFont(UINT dpi);

// The width in pixels of a cell of the fixed-pitch `font`.
int cellWidth(HFONT font);
