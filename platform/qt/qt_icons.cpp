#include "platform/qt/qt_icons.h"

#include <QImage>

#include "resources/icon_drawing.h"
#include "resources/icons.h"
#include "resources/resource_ids.h"

QImage iconImage(int id)
{
    const IconImage* icon = findIcon(id);
    if (icon == nullptr) return {};
    QImage image(icon->width, icon->height, QImage::Format_ARGB32);
    for (int y = 0; y < icon->height; ++y) {
        for (int x = 0; x < icon->width; ++x) {
            image.setPixel(x, y, iconColor(icon->rows[y][x]));
        }
    }
    return image;
}

QPixmap iconPixmap(int id)
{
    const QImage image = iconImage(id);
    if (image.isNull()) return {};
    return QPixmap::fromImage(image);
}

QIcon programIcon()
{
    QIcon icon;
    icon.addPixmap(iconPixmap(IconProgram));
    icon.addPixmap(iconPixmap(IconSmall));
    return icon;
}
