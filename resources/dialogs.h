#pragma once
// The dialog templates, in dialog units, as data.

enum class ControlKind {
    DefaultButton,     // "OK": pressed by Enter
    Button,
    Edit,              // bordered, tab stop, scrolls horizontally, no length limit
    Text,              // static text, left aligned
    CenteredSunkenText, // static text, centred, with a sunken edge
    Icon,              // shows icon `iconId`
};

struct DialogControl {
    int id;
    ControlKind kind;
    const char* text;
    int x;
    int y;
    int width;
    int height;
    int iconId;
};

struct DialogTemplate {
    int id;
    const char* caption;
    // From the main window's client area, as Win32 places it; Qt centres
    // every dialog on the main window instead.
    int x;
    int y;
    int width;
    int height;
    const char* fontName;
    int fontSize;
    const DialogControl* controls;
    int controlCount;
};

// The template of dialog `id`, or nullptr for an unknown id.
const DialogTemplate* findDialogTemplate(int id);
