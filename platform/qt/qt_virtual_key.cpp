#include "platform/qt/qt_virtual_key.h"

#include <Qt>

namespace {
struct KeyCode {
    int qtKey;
    uint32_t virtualKey;
};

constexpr KeyCode namedKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},    {Qt::Key_Control, 0x11},
    {Qt::Key_Alt, 0x12},       {Qt::Key_Pause, 0x13},    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},      {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},      {Qt::Key_Up, 0x26},       {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},      {Qt::Key_Print, 0x2C},    {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},    {Qt::Key_NumLock, 0x90},  {Qt::Key_ScrollLock, 0x91},
};

constexpr uint32_t VirtualKeyF1 = 0x70;
} // namespace

uint32_t virtualKeyCode(int key)
{
    // Digits and capital letters have the same codes in both.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return static_cast<uint32_t>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return VirtualKeyF1 + static_cast<uint32_t>(key - Qt::Key_F1);
    }
    for (const KeyCode& named : namedKeys) {
        if (named.qtKey == key) return named.virtualKey;
    }
    return 0;
}
