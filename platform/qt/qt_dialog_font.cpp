#include "platform/qt/qt_dialog_font.h"

#include <QFontMetrics>
#include <cstring>

namespace {
struct FontSubstitute {
    const char* name;
    const char* family;
    QFont::Weight weight;
};

// "System" is the bold face of the desktop of old; "MS Sans Serif" its
// plain dialog face. DejaVu Sans at 8 points has the same base units as the
// latter (6 x 13 pixels).
constexpr FontSubstitute substitutes[] = {
    {"MS Sans Serif", "DejaVu Sans", QFont::Normal},
    {"System", "DejaVu Sans", QFont::Bold},
};
} // namespace

QFont dialogFont(const char* name, int pointSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    for (const FontSubstitute& substitute : substitutes) {
        if (std::strcmp(substitute.name, name) == 0) {
            font.setFamily(QString::fromLatin1(substitute.family));
            font.setWeight(substitute.weight);
        }
    }
    font.setPixelSize((pointSize * 96 + 36) / 72);
    return font;
}

QSize dialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    return {metrics.averageCharWidth(), metrics.height()};
}
