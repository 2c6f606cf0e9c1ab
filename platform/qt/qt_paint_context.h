#pragma once
// The paint context over a QPainter on the main window's client area.

#include <QColor>
#include <QPainter>

#include "platform/platform.h"

class QtPaintContext final : public PaintContext {
public:
    // Paints with `painter`, whose font is the client area's fixed font.
    explicit QtPaintContext(QPainter& painter);

    void setBackgroundColor(Rgb color) override;
    void textOut(int x, int y, const char* text, int length) override;
    int characterWidth() override;

private:
    QPainter& painter_;
    QColor background_{Qt::white};
};
