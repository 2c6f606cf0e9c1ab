#include "packaging/theme_icons.h"

#include "platform/qt/qt_icons.h"
#include "resources/resource_ids.h"

QImage themeIcon(int size)
{
    const QImage forms[] = {iconImage(IconProgram), iconImage(IconSmall)}; // largest first
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (const QImage& form : forms) {
        if (size % form.width() != 0) continue;
        const int scale = size / form.width();
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) icon.setPixel(x, y, form.pixel(x / scale, y / scale));
        }
        return icon;
    }
    for (const QImage& form : forms) {
        if (form.width() > size) continue;
        const int margin = (size - form.width()) / 2;
        for (int y = 0; y < form.height(); ++y) {
            for (int x = 0; x < form.width(); ++x) icon.setPixel(margin + x, margin + y, form.pixel(x, y));
        }
        return icon;
    }
    return {};
}
