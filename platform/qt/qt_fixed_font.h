#pragma once
// The one font of the main window's client area.

#include <QFont>

// DejaVu Sans Mono at 12 pixels with full hinting: cells of 7 x 14 pixels,
// so the views' 16-pixel rows never overlap and a 120-character dump row
// is 840 pixels wide.
QFont fixedFont();
