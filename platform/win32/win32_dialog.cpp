#include "platform/win32/win32_dialog.h"

#include "platform/win32/win32_dialog_template.h"
#include "platform/win32/win32_icons.h"
#include "resources/dialogs.h"

namespace {
// The icon controls get their pictures, which are no module resources.
void setIcons(HWND window, const DialogTemplate& dialog)
{
    for (int i = 0; i < dialog.controlCount; ++i) {
        const DialogControl& control = dialog.controls[i];
        if (control.kind != ControlKind::Icon) continue;
        SendDlgItemMessageA(window, control.id, STM_SETICON, reinterpret_cast<WPARAM>(programIcon(control.iconId)), 0);
    }
}

struct Running {
    DialogWindow window;
    const DialogTemplate* dialog;
};

INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* running = reinterpret_cast<Running*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        running->window.window = window;
        setIcons(window, *running->dialog);
        return running->window.procedure(&running->window, DialogEvent::Init, 0) ? TRUE : FALSE;
    }
    auto* running = reinterpret_cast<Running*>(GetWindowLongPtrA(window, DWLP_USER));
    if (running == nullptr) return FALSE;
    // Buttons, Enter and Escape; the edits' notifications change nothing.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const int id = LOWORD(wParam);
        return running->window.procedure(&running->window, DialogEvent::Command, id) ? TRUE : FALSE;
    }
    return FALSE;
}
} // namespace

int runWin32Dialog(int dialogId, DialogProcedure procedure, const char* parameter, HWND owner)
{
    const DialogTemplate* dialog = findDialogTemplate(dialogId);
    if (dialog == nullptr) return -1;
    const std::vector<uint16_t> words = buildDialogTemplate(*dialog);
    Running running{{nullptr, std::move(procedure), parameter}, dialog};
    return static_cast<int>(DialogBoxIndirectParamA(GetModuleHandleA(nullptr),
                                                    reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner,
                                                    dialogProcedure, reinterpret_cast<LPARAM>(&running)));
}
