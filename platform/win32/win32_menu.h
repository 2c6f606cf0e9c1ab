#pragma once
// Menu 109 (resources/menu.h) as a Win32 menu bar.

#include <windows.h>

HMENU buildMainMenu();
