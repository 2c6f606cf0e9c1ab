#pragma once
// The main window's menu and its accelerator table, as data.

struct MenuItem {
    // After a tab, the name of the item's key, which the menu shows at its
    // right ("Step Over\tF8"), as Win32 menus show it.
    const char* text;
    int commandId;
};

struct MenuPopup {
    const char* text;
    const MenuItem* items;
    int itemCount;
};

extern const MenuPopup mainMenu[];
extern const int mainMenuPopupCount;

enum class AcceleratorKind { Character, VirtualKey };

struct Accelerator {
    AcceleratorKind kind;
    int key;       // a character, or a virtual-key code
    bool alt;
    int commandId;
};

// Kept as a resource; the main loop translates no accelerators.
extern const Accelerator mainAccelerators[];
extern const int mainAcceleratorCount;
