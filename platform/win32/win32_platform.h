#pragma once
// The platform interface on Win32: one main window of its own class, whose
// window procedure only turns native messages into the platform's messages.
// Menu commands, keys and the close box are queued and taken one a pass;
// painting is handed on at once, as the device context lives only inside
// WM_PAINT. What the interface gives in pixels (painting positions, the
// client area's growth) are the layout's units of 96 DPI, drawn at the
// window's DPI.

#include <windows.h>

#include <deque>

#include "platform/platform.h"
#include "platform/win32/win32_dpi.h"

class Win32PaintContext;

class Win32Platform final : public Platform {
public:
    bool createMainWindow(const char* title, const char* className,
                          WindowProcedure procedure) override;
    void showMainWindow() override;
    void destroyMainWindow() override;
    void repaintMainWindow() override;

    bool peekMessage() override;
    Message takeMessage() override;
    int dispatchMessage(const Message& message) override;
    // MsgWaitForMultipleObjectsEx over the handles and the thread's input:
    // ends at a handle's event, at any native message (which it dispatches)
    // or when the time has passed.
    void waitForEvent(const WaitHandle* handles, int count, int milliseconds) override;

    PaintContext& beginPaint() override;
    void endPaint() override;

    int runDialog(int dialogId, DialogProcedure procedure, const char* parameter) override;
    const char* dialogParameter(DialogHandle dialog) override;
    void setItemText(DialogHandle dialog, int itemId, const char* text) override;
    int getItemText(DialogHandle dialog, int itemId, char* buffer, int size) override;
    void focusItem(DialogHandle dialog, int itemId) override;
    void endDialog(DialogHandle dialog, int result) override;
    bool chooseFileToOpen(const char* caption, const char* folder, const FileType* types, int typeCount,
                          std::string& path) override;

    void growClientArea(int pixels) override;
    void setWindowTitle(const char* title) override;
    uint64_t milliseconds() override;

    // The native window procedure's work, for the window of this platform.
    LRESULT handleNative(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void paint(HWND window);
    // Draws at `dpi` from now on, in a fixed-pitch font made for it.
    void takeDpi(UINT dpi);

    HWND window_ = nullptr;
    WindowProcedure procedure_ = nullptr;
    std::deque<Message> queue_;
    Win32PaintContext* paintContext_ = nullptr;
    UINT dpi_ = LayoutDpi;
    HFONT font_ = nullptr;
};
