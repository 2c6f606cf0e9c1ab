#pragma once
// The scale the main window is drawn at. The layout (the views' positions,
// the rows, the client area's extent) is given in units of 96 DPI, the
// pixels of a screen at 100 %; the window draws it at its screen's DPI.

#include <windows.h>

// The DPI whose pixels the layout's units are.
constexpr UINT LayoutDpi = USER_DEFAULT_SCREEN_DPI;

// The DPI Windows draws `window` at: GetDpiForWindow where Windows has it
// (10, version 1607 on), else the system's, the one scale older versions give.
UINT windowDpi(HWND window);

// The system's DPI, for what is sized before the window is there.
UINT systemDpi();

// `units` of the layout in pixels at `dpi`, to the nearest pixel.
int scaledToDpi(int units, UINT dpi);

// The outer size of a window of `style` with a menu bar around a client
// area of `width` x `height` pixels, with the frame's metrics at `dpi`
// (AdjustWindowRectExForDpi), or the system's before Windows 10 1607.
SIZE windowSizeAround(int width, int height, DWORD style, UINT dpi);
