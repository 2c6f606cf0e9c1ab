#pragma once
// Qt's key codes as the Win32 virtual-key codes the window procedure expects.

#include <cstdint>

// The virtual-key code of Qt key `key` (a Qt::Key), or 0 for a key without one.
uint32_t virtualKeyCode(int key);
