#include "platform/win32/win32_menu.h"

#include "resources/menu.h"

HMENU buildMainMenu()
{
    const HMENU bar = CreateMenu();
    for (int p = 0; p < mainMenuPopupCount; ++p) {
        const MenuPopup& popup = mainMenu[p];
        const HMENU items = CreatePopupMenu();
        for (int i = 0; i < popup.itemCount; ++i) {
            AppendMenuA(items, MF_STRING, static_cast<UINT_PTR>(popup.items[i].commandId), popup.items[i].text);
        }
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(items), popup.text);
    }
    return bar;
}
