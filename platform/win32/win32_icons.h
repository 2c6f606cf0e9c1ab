#pragma once
// The program's icons (resources/icons.h) as Win32 icons.

#include <windows.h>

// Icon `id`, or null for an unknown one; made once and kept.
HICON programIcon(int id);
