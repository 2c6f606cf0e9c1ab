#pragma once
// The program icon at the sizes of the desktop's hicolor icon theme, drawn
// from the same character rows (resources/icons.cpp) as the window's icon.

#include <QImage>

// The program icon, `size` pixels square, as `drawProgramIcon` draws it
// (resources/icon_drawing.h).
QImage themeIcon(int size);
