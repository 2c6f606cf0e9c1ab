// The port notice on Win32: its text, COM1's or a device's in its place,
// fits its control in the font the system gives the dialog, with no line cut.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/win32/win32_dialog.h"
#include "resources/resource_ids.h"

namespace {
// What a text needs and what its control has, in the control's pixels.
struct Fit {
    RECT needed;
    RECT client;
    std::string text;
};

// Sets the text, then measures it as the static control breaks it into lines.
Fit measureOpened(const char* text)
{
    Fit fit{};
    runWin32Dialog(
        DialogPortError,
        [&](DialogHandle dialog, DialogEvent, int) {
            const HWND control = GetDlgItem(dialog->window, ControlNoticeText);
            if (text != nullptr) SetWindowTextA(control, text);
            char shown[512];
            GetWindowTextA(control, shown, sizeof shown);
            fit.text = shown;
            GetClientRect(control, &fit.client);
            const HDC context = GetDC(control);
            SelectObject(context, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
            fit.needed = fit.client;
            DrawTextA(context, shown, -1, &fit.needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
            ReleaseDC(control, context);
            EndDialog(dialog->window, DialogOk);
            return true;
        },
        nullptr, nullptr);
    return fit;
}

TEST(PortNoticeOnWin32, ItsTextFitsItsControl)
{
    const char* const texts[] = {
        nullptr, // COM1, the template's own text
        "\\\\.\\COM12 couldn't be opened. The program will be terminated. Please check that \\\\.\\COM12 "
        "exists and is not in use by another program.",
    };
    for (const char* text : texts) {
        const Fit fit = measureOpened(text);
        SCOPED_TRACE(fit.text);
        EXPECT_NE(fit.text.find("couldn't be opened"), std::string::npos);
        EXPECT_LE(fit.needed.bottom, fit.client.bottom);
        EXPECT_LE(fit.needed.right, fit.client.right);
    }
}
} // namespace
