#include "platform/win32/win32_dialog_template.h"

#include <windows.h>

#include "resources/resource_ids.h"

namespace {
// The predefined window classes, as template atoms.
constexpr uint16_t ButtonClass = 0x0080;
constexpr uint16_t EditClass = 0x0081;
constexpr uint16_t StaticClass = 0x0082;

struct ControlStyle {
    uint16_t windowClass;
    DWORD style;
    DWORD extendedStyle;
};

constexpr DWORD ChildStyle = WS_CHILD | WS_VISIBLE;

// Every dialog's text is in MS Shell Dlg, the name Windows maps to its
// TrueType dialog face, Microsoft Sans Serif (MS Sans Serif's design), at
// the template's size. The dialog manager makes it for the dialog's DPI and
// takes the dialog units from it, so that controls and text scale together.
// The faces the templates name, MS Sans Serif and System, are bitmap fonts
// of a few sizes, which do not follow a scale.
constexpr char DialogFace[] = "MS Shell Dlg";

ControlStyle styleOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::DefaultButton: return {ButtonClass, ChildStyle | WS_TABSTOP | BS_DEFPUSHBUTTON, 0};
    case ControlKind::Button: return {ButtonClass, ChildStyle | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::Edit: return {EditClass, ChildStyle | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL, 0};
    case ControlKind::Text: return {StaticClass, ChildStyle | WS_GROUP | SS_LEFT, 0};
    case ControlKind::CenteredSunkenText: return {StaticClass, ChildStyle | SS_CENTER, WS_EX_CLIENTEDGE};
    // The picture is set at WM_INITDIALOG: the icons are not module resources.
    case ControlKind::Icon: return {StaticClass, ChildStyle | SS_ICON, 0};
    }
    return {StaticClass, ChildStyle, 0};
}

class Words {
public:
    void word(uint16_t value) { words_.push_back(value); }
    void dword(DWORD value)
    {
        word(static_cast<uint16_t>(value & 0xFFFF));
        word(static_cast<uint16_t>(value >> 16));
    }
    // A zero-terminated UTF-16 text; the texts are ASCII.
    void text(const char* value)
    {
        for (const char* c = value; *c != '\0'; ++c) word(static_cast<uint8_t>(*c));
        word(0);
    }
    void alignToDword()
    {
        if (words_.size() % 2 != 0) word(0);
    }
    std::vector<uint16_t> take() { return std::move(words_); }

private:
    std::vector<uint16_t> words_;
};
} // namespace

std::vector<uint16_t> buildDialogTemplate(const DialogTemplate& dialog)
{
    Words t;
    DWORD style = DS_MODALFRAME | DS_SETFONT | WS_CAPTION | WS_SYSMENU;
    // Every dialog but Info has the pop-up style.
    if (dialog.id != DialogAbout) style |= WS_POPUP;
    t.dword(style);
    t.dword(0); // extended style
    t.word(static_cast<uint16_t>(dialog.controlCount));
    t.word(static_cast<uint16_t>(dialog.x));
    t.word(static_cast<uint16_t>(dialog.y));
    t.word(static_cast<uint16_t>(dialog.width));
    t.word(static_cast<uint16_t>(dialog.height));
    t.word(0); // no menu
    t.word(0); // the standard dialog class
    t.text(dialog.caption);
    t.word(static_cast<uint16_t>(dialog.fontSize));
    t.text(DialogFace);
    for (int i = 0; i < dialog.controlCount; ++i) {
        const DialogControl& control = dialog.controls[i];
        const ControlStyle kind = styleOf(control.kind);
        t.alignToDword();
        t.dword(kind.style);
        t.dword(kind.extendedStyle);
        t.word(static_cast<uint16_t>(control.x));
        t.word(static_cast<uint16_t>(control.y));
        t.word(static_cast<uint16_t>(control.width));
        t.word(static_cast<uint16_t>(control.height));
        t.word(static_cast<uint16_t>(control.id)); // -1 is 0xFFFF, the static texts' id
        t.word(0xFFFF);
        t.word(kind.windowClass);
        t.text(control.text);
        t.word(0); // no creation data
    }
    return t.take();
}
