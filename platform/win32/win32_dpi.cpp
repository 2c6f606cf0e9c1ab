#include "platform/win32/win32_dpi.h"

namespace {
// A function of user32 that older versions of Windows lack, looked up at
// run time so that the program still starts there; null when missing.
template <typename Function>
Function* optionalUser32Function(const char* name)
{
    const FARPROC found = GetProcAddress(GetModuleHandleA("user32.dll"), name);
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(found));
}
} // namespace

UINT windowDpi(HWND window)
{
    static const auto getDpiForWindow = optionalUser32Function<decltype(GetDpiForWindow)>("GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        if (const UINT dpi = getDpiForWindow(window)) return dpi;
    }
    return systemDpi();
}

UINT systemDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : LayoutDpi;
}

int scaledToDpi(int units, UINT dpi) { return MulDiv(units, static_cast<int>(dpi), static_cast<int>(LayoutDpi)); }

SIZE windowSizeAround(int width, int height, DWORD style, UINT dpi)
{
    static const auto adjustForDpi =
        optionalUser32Function<decltype(AdjustWindowRectExForDpi)>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, width, height};
    if (adjustForDpi != nullptr) {
        adjustForDpi(&frame, style, TRUE, 0, dpi);
    } else {
        AdjustWindowRectEx(&frame, style, TRUE, 0);
    }
    return {frame.right - frame.left, frame.bottom - frame.top};
}
