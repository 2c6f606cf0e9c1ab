#pragma once
// The paint context on a Win32 device context from BeginPaint: TextOutA in
// the window's fixed-pitch font, opaque, so that the background colour fills
// exactly the cells of the text.

#include <windows.h>

#include "platform/platform.h"

class Win32PaintContext final : public PaintContext {
public:
    explicit Win32PaintContext(HDC deviceContext);
    void setBackgroundColor(Rgb color) override;
    void textOut(int x, int y, const char* text, int length) override;
    int characterWidth() override;

private:
    HDC deviceContext_;
};

// The fixed-pitch font of the client area, whose cells are 16 pixels high,
// the distance of the listing's and the dump's rows.
HFONT fixedFont();
