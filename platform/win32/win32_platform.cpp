#include "platform/win32/win32_platform.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/win32_dialog.h"
#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_file_dialog.h"
#include "platform/win32/win32_icons.h"
#include "platform/win32/win32_menu.h"
#include "platform/win32/win32_paint_context.h"
#include "platform/window_platform.h"
#include "resources/client_area.h"
#include "resources/resource_ids.h"

namespace {
constexpr DWORD MainWindowStyle = WS_OVERLAPPEDWINDOW;

// The window's first size shows every view at `dpi`, where the system's
// default size may not; `font` is the fixed-pitch font made for it.
SIZE windowSizeForViews(UINT dpi, HFONT font)
{
    const int dumpRight = scaledToDpi(DumpLeft, dpi) + DumpRowCharacters * cellWidth(font);
    const int right = std::max(dumpRight, scaledToDpi(ListingRight, dpi));
    return windowSizeAround(right + scaledToDpi(ClientMargin, dpi), scaledToDpi(DumpBottom + ClientMargin, dpi),
                            MainWindowStyle, dpi);
}

LRESULT CALLBACK nativeWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* platform = reinterpret_cast<Win32Platform*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (platform == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    return platform->handleNative(window, message, wParam, lParam);
}
} // namespace

LRESULT Win32Platform::handleNative(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (lParam == 0) {
            queue_.push_back({MessageKind::Command, LOWORD(wParam)});
            return 0;
        }
        break;
    case WM_KEYDOWN:
        queue_.push_back({MessageKind::KeyDown, static_cast<uint32_t>(wParam)});
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // F10 alone is the system's key for the menu bar; here it steps.
        if (wParam == VK_F10) {
            if (message == WM_SYSKEYDOWN) queue_.push_back({MessageKind::KeyDown, VirtualKeyF10});
            return 0;
        }
        break;
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_DPICHANGED: {
        // Moved to a screen of another scale: Windows suggests the
        // rectangle the window has there.
        takeDpi(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case WM_CLOSE:
        // The procedure decides; by default it destroys the window.
        queue_.push_back({MessageKind::Close, 0});
        return 0;
    case WM_DESTROY:
        dispatchMessage({MessageKind::Destroy, 0});
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool Win32Platform::createMainWindow(const char* title, const char* className, WindowProcedure procedure)
{
    procedure_ = std::move(procedure);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = nativeWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = programIcon(IconProgram);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = className;
    windowClass.hIconSm = programIcon(IconSmall);
    RegisterClassExA(&windowClass);
    takeDpi(systemDpi());
    const SIZE size = windowSizeForViews(dpi_, font_);
    window_ = CreateWindowExA(0, className, title, MainWindowStyle, CW_USEDEFAULT, 0, size.cx, size.cy, nullptr,
                              buildMainMenu(), instance, this);
    if (window_ == nullptr) return false;
    // A window that opens on a screen of another scale than the system's
    // is sized for that screen.
    if (const UINT dpi = windowDpi(window_); dpi != dpi_) {
        takeDpi(dpi);
        const SIZE scaled = windowSizeForViews(dpi_, font_);
        SetWindowPos(window_, nullptr, 0, 0, scaled.cx, scaled.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return true;
}

void Win32Platform::takeDpi(UINT dpi)
{
    const HFONT previous = font_;
    dpi_ = dpi;
    font_ = createFixedFont(dpi);
    if (previous != nullptr) DeleteObject(previous);
}

void Win32Platform::growClientArea(int pixels)
{
    if (window_ == nullptr) return;
    RECT frame{};
    GetWindowRect(window_, &frame);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + scaledToDpi(pixels, dpi_),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::showMainWindow()
{
    if (window_ == nullptr) return;
    ShowWindow(window_, SW_SHOWDEFAULT);
    UpdateWindow(window_);
}

void Win32Platform::destroyMainWindow()
{
    if (window_ == nullptr) return;
    DestroyWindow(window_);
    window_ = nullptr;
    DeleteObject(font_);
    font_ = nullptr;
    // Messages queued for the window die with it.
    queue_.clear();
}

void Win32Platform::repaintMainWindow()
{
    if (window_ == nullptr) return;
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
}

bool Win32Platform::peekMessage()
{
    // Every native message waiting is dispatched; those the procedure is to
    // see land in the queue, painting happens as it comes.
    MSG native;
    while (PeekMessageA(&native, nullptr, 0, 0, PM_REMOVE)) {
        if (native.message == WM_QUIT) continue;
        TranslateMessage(&native);
        DispatchMessageA(&native);
    }
    return !queue_.empty();
}

void Win32Platform::waitForEvent(const WaitHandle* handles, int count, int milliseconds)
{
    if (!queue_.empty() || milliseconds == 0) return;
    HANDLE events[MAXIMUM_WAIT_OBJECTS - 1];
    DWORD n = 0;
    for (int i = 0; i < count && n < MAXIMUM_WAIT_OBJECTS - 1; ++i) {
        if (handles[i] != NoWaitHandle) events[n++] = reinterpret_cast<HANDLE>(handles[i]);
    }
    const DWORD wait = milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds);
    // MWMO_INPUTAVAILABLE: input already in the queue ends the wait too, not
    // only input that came since the last look.
    const DWORD woke = MsgWaitForMultipleObjectsEx(n, events, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0 + n) peekMessage();
}

Message Win32Platform::takeMessage()
{
    const Message message = queue_.front();
    queue_.pop_front();
    return message;
}

int Win32Platform::dispatchMessage(const Message& message)
{
    return procedure_ != nullptr ? procedure_(message) : 0;
}

void Win32Platform::paint(HWND window)
{
    PAINTSTRUCT paintStruct;
    const HDC deviceContext = BeginPaint(window, &paintStruct);
    Win32PaintContext context(deviceContext, font_, dpi_);
    paintContext_ = &context;
    dispatchMessage({MessageKind::Paint, 0});
    paintContext_ = nullptr;
    EndPaint(window, &paintStruct);
}

PaintContext& Win32Platform::beginPaint() { return *paintContext_; }

void Win32Platform::endPaint() {}

int Win32Platform::runDialog(int dialogId, DialogProcedure procedure, const char* parameter)
{
    return runWin32Dialog(dialogId, std::move(procedure), parameter, window_);
}

const char* Win32Platform::dialogParameter(DialogHandle dialog) { return dialog->parameter; }

void Win32Platform::setItemText(DialogHandle dialog, int itemId, const char* text)
{
    SendDlgItemMessageA(dialog->window, itemId, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int Win32Platform::getItemText(DialogHandle dialog, int itemId, char* buffer, int size)
{
    if (size <= 0) return 0;
    buffer[0] = '\0';
    return static_cast<int>(
        SendDlgItemMessageA(dialog->window, itemId, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

void Win32Platform::focusItem(DialogHandle dialog, int itemId) { SetFocus(GetDlgItem(dialog->window, itemId)); }

void Win32Platform::endDialog(DialogHandle dialog, int result) { EndDialog(dialog->window, result); }

bool Win32Platform::chooseFileToOpen(const char* caption, const char* folder, const FileType* types, int typeCount,
                                     std::string& path)
{
    return chooseFileToOpenWithWin32(window_, caption, folder, types, typeCount, path);
}

void Win32Platform::setWindowTitle(const char* title)
{
    if (window_ == nullptr) return;
    char shown[256];
    GetWindowTextA(window_, shown, sizeof shown);
    if (std::strcmp(shown, title) != 0) SetWindowTextA(window_, title);
}

uint64_t Win32Platform::milliseconds() { return GetTickCount64(); }

// A Windows session always has its window station: no display to miss.
void installWindowPlatform(int&, char**, int)
{
    // A console of our own was opened only because we are a console program
    // started from the desktop: the window does without it.
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) == 1) FreeConsole();
    static Win32Platform platform;
    installPlatform(&platform);
}
