#include "platform/qt/qt_fixed_font.h"

QFont fixedFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    // Full hinting gives whole-pixel advances, so every cell has one width.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
