#pragma once
// The program icon at the sizes of the desktop's hicolor icon theme, drawn
// from the same character rows (resources/icons.cpp) as the window's icon.

#include <QImage>

// The program icon, `size` pixels square. Pixel art keeps its edges only at
// whole multiples: the largest form (32 or 16) whose side divides `size` is
// scaled up, each of its pixels a square block; when none divides it, the
// largest form that fits sits in the middle of a transparent square.
QImage themeIcon(int size);
