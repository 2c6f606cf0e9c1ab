#include "platform/qt/qt_paint_context.h"

#include <QFontMetrics>
#include <QString>

QtPaintContext::QtPaintContext(QPainter& painter) : painter_(painter)
{
    painter_.setPen(Qt::black);
}

void QtPaintContext::setBackgroundColor(Rgb color)
{
    background_ = QColor(color.red, color.green, color.blue);
}

void QtPaintContext::textOut(int x, int y, const char* text, int length)
{
    // One byte is one character cell, as the core counts them.
    const QString line = QString::fromLatin1(text, length);
    const QFontMetrics metrics = painter_.fontMetrics();
    painter_.fillRect(x, y, metrics.horizontalAdvance(line), metrics.height(), background_);
    painter_.drawText(x, y + metrics.ascent(), line);
}

int QtPaintContext::characterWidth() { return painter_.fontMetrics().horizontalAdvance(QLatin1Char('0')); }
