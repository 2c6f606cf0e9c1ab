#pragma once
// A modal dialog run from its in-memory template with DialogBoxIndirectParam;
// one Win32 dialog procedure hands the procedure of the platform interface
// Init and the buttons' commands (Escape and the close box give Cancel).

#include <windows.h>

#include "platform/platform.h"

// Runs dialog `dialogId` owned by `owner` (may be null); returns the value
// given to endDialog, or -1 for an unknown id.
int runWin32Dialog(int dialogId, DialogProcedure procedure, const char* parameter, HWND owner);

// What the procedure's handle stands for.
struct DialogWindow {
    HWND window;
    DialogProcedure procedure;
    const char* parameter;
};
