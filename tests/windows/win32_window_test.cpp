// The Win32 window and dialogs at the scale of their screen, read back from
// what they drew. Built by the Windows build and run under Wine: by CTest on
// the prefix's screen of 96 DPI, and by harnox_wine_tests on one of 144 DPI.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/win32_dialog.h"
#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_platform.h"
#include "resources/dialogs.h"
#include "tests/windows/green_bands.h"

namespace {
constexpr char ClassName[] = "HarnoxScaleTest";

// The green runs of the client area, from the top, as the window shows it.
std::vector<PixelRect> greenBands(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right;
    const int height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC windowContext = GetDC(window);
    const HDC copy = CreateCompatibleDC(windowContext);
    const HBITMAP bitmap = CreateDIBSection(windowContext, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, width, height, windowContext, 0, 0, SRCCOPY);
    const auto* pixels = static_cast<const uint32_t*>(bits);
    std::vector<PixelRect> bands = greenBandsIn({0, 0, width, height}, [pixels, width](int x, int y) {
        return (pixels[y * width + x] & 0xFFFFFF) == 0x00FF00;
    });
    SelectObject(copy, previous);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(window, windowContext);
    return bands;
}

// Within a pixel of `length` at 96 DPI scaled to `dpi`.
void expectScaled(int scaled, int length, UINT dpi, const char* what)
{
    EXPECT_NEAR(scaled, length * static_cast<double>(dpi) / LayoutDpi, 1.0) << what;
}

// A window moved to a screen of half as much again: Windows says so with
// WM_DPICHANGED and the rectangle it suggests there.
TEST(Win32Window, OnAScreenOfAnotherScaleTakesItsRectangleAndDrawsAtIt)
{
    Win32Platform window;
    // Two cells on green, two rows apart.
    const WindowProcedure paintCells = [&window](const Message& message) {
        if (message.kind != MessageKind::Paint) return 0;
        PaintContext& context = window.beginPaint();
        context.setBackgroundColor(Green);
        context.textOut(100, 100, "00", 2);
        context.textOut(100, 132, "00", 2);
        return 0;
    };
    ASSERT_TRUE(window.createMainWindow("Harnox scale test", ClassName, paintCells));
    window.showMainWindow();
    const HWND native = FindWindowA(ClassName, nullptr);
    ASSERT_NE(native, nullptr);
    const UINT before = windowDpi(native);
    const std::vector<PixelRect> at = greenBands(native);
    ASSERT_EQ(at.size(), 2u);
    expectScaled(at[0].left, 100, before, "left");
    expectScaled(at[0].top, 100, before, "first row");
    expectScaled(at[1].top, 132, before, "second row");
    expectScaled(at[0].height, 16, before, "cell height");

    const UINT after = before * 3 / 2;
    RECT frame{};
    GetWindowRect(native, &frame);
    RECT suggested{frame.left, frame.top, frame.left + (frame.right - frame.left) * 3 / 2,
                   frame.top + (frame.bottom - frame.top) * 3 / 2};
    SendMessageA(native, WM_DPICHANGED, MAKEWPARAM(after, after), reinterpret_cast<LPARAM>(&suggested));
    UpdateWindow(native);
    RECT taken{};
    GetWindowRect(native, &taken);
    EXPECT_TRUE(EqualRect(&taken, &suggested));
    const std::vector<PixelRect> scaled = greenBands(native);
    ASSERT_EQ(scaled.size(), 2u);
    EXPECT_NEAR(scaled[0].left, at[0].left * 1.5, 1.0);
    EXPECT_NEAR(scaled[0].top, at[0].top * 1.5, 1.0);
    EXPECT_NEAR(scaled[1].top, at[1].top * 1.5, 1.0);
    EXPECT_NEAR(scaled[0].height, at[0].height * 1.5, 1.0);
    // Two cells: the font's cell is scaled in width too, to a pixel.
    EXPECT_NEAR(scaled[0].width, at[0].width * 1.5, 2.0);
    window.destroyMainWindow();
}

// The static texts of a dialog and whether each fits its control: the
// lines it breaks into as the control breaks them, in its font.
std::vector<std::string> textsThatDoNotFit(HWND dialog)
{
    std::vector<std::string> clipped;
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
        char className[16];
        GetClassNameA(control, className, sizeof className);
        const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
        const LONG_PTR kind = style & SS_TYPEMASK;
        if (lstrcmpiA(className, "Static") != 0 || (kind != SS_LEFT && kind != SS_CENTER)) continue;
        char text[512];
        const int length = GetWindowTextA(control, text, sizeof text);
        RECT room{};
        GetClientRect(control, &room);
        RECT needed{0, 0, room.right, 0};
        const HDC context = GetDC(control);
        const HGDIOBJ previous =
            SelectObject(context, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
        DrawTextA(context, text, length, &needed,
                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | (kind == SS_CENTER ? DT_CENTER : DT_LEFT));
        SelectObject(context, previous);
        ReleaseDC(control, context);
        if (needed.right > room.right || needed.bottom > room.bottom) {
            clipped.push_back("\"" + std::string(text, length) + "\" needs " + std::to_string(needed.right) + " x " +
                              std::to_string(needed.bottom) + ", has " + std::to_string(room.right) + " x " +
                              std::to_string(room.bottom));
        }
    }
    return clipped;
}

TEST(Win32Window, EveryDialogsTextsFitTheirControls)
{
    for (int id = 0; id < 1000; ++id) {
        const DialogTemplate* dialog = findDialogTemplate(id);
        if (dialog == nullptr) continue;
        std::vector<std::string> clipped;
        const DialogProcedure measure = [&clipped](DialogHandle handle, DialogEvent event, int) {
            if (event != DialogEvent::Init) return false;
            clipped = textsThatDoNotFit(handle->window);
            EndDialog(handle->window, DialogOk);
            return true;
        };
        EXPECT_EQ(runWin32Dialog(id, measure, nullptr, nullptr), DialogOk) << dialog->caption;
        for (const std::string& text : clipped) ADD_FAILURE() << dialog->caption << ": " << text;
    }
}
} // namespace
