#pragma once
// The program's icons as Qt images, drawn from their character rows.

#include <QIcon>
#include <QImage>
#include <QPixmap>

// Icon `id` of the resources at its own size, or a null image for an unknown id.
QImage iconImage(int id);

// Icon `id` of the resources, or a null pixmap for an unknown id.
QPixmap iconPixmap(int id);

// The program icon in its large (107) and small (108) forms.
QIcon programIcon();
