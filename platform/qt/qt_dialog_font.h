#pragma once
// The font of a dialog template and the base units that turn its dialog
// units into pixels.

#include <QFont>
#include <QSize>

// The installed face that stands in for the template's font `name` at
// `pointSize` points on a 96-dpi screen.
QFont dialogFont(const char* name, int pointSize);

// Horizontal and vertical base units of `font`: its average character width
// and its height. A dialog unit is a quarter of the first, an eighth of the
// second.
QSize dialogBaseUnits(const QFont& font);
