// Painting through the paint context onto the client area.

#include <QImage>

#include "qt_fixture.h"

namespace {
constexpr char GreenText[] = "SP 1234";
constexpr char WhiteText[] = "PC 5678";
constexpr int TextLength = 7;

// The second line on the context's default background.
void paintTwoLines(PaintContext& context)
{
    context.textOut(200, 70, WhiteText, TextLength);
    context.setBackgroundColor(Green);
    context.textOut(200, 50, GreenText, TextLength);
}

QColor rgb(int red, int green, int blue) { return QColor(red, green, blue); }

int darkPixels(const QImage& image, const QRect& cell)
{
    int count = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) ++count;
        }
    }
    return count;
}

TEST_F(QtWindowTest, TextFillsExactlyItsCellsWithTheBackgroundColour)
{
    paintHandler = paintTwoLines;
    const QImage image = qt->clientWidget()->grab().toImage();
    const QFontMetrics metrics = qt->clientWidget()->fontMetrics();
    const QRect green(200, 50, TextLength * metrics.horizontalAdvance('0'), metrics.height());
    const QRect white = green.translated(0, 20);

    for (const QPoint corner : {green.topLeft(), green.topRight(), green.bottomLeft(), green.bottomRight()}) {
        EXPECT_EQ(image.pixelColor(corner), rgb(0, 255, 0)) << corner.x() << "," << corner.y();
    }
    for (const QPoint outside : {green.topLeft() - QPoint(1, 0), green.topLeft() - QPoint(0, 1),
                                 green.bottomRight() + QPoint(1, 0), green.bottomRight() + QPoint(0, 1),
                                 white.topLeft(), white.bottomRight(), QPoint(5, 5)}) {
        EXPECT_EQ(image.pixelColor(outside), rgb(255, 255, 255)) << outside.x() << "," << outside.y();
    }
    EXPECT_GT(darkPixels(image, green), 0) << "text in black";
    EXPECT_GT(darkPixels(image, white), 0) << "text in black";
}

TEST_F(QtWindowTest, RepaintPaintsBeforeItReturns)
{
    paintHandler = paintTwoLines;
    showAndActivate();
    while (qt->peekMessage()) qt->takeMessage();
    dispatched.clear();
    qt->repaintMainWindow();
    EXPECT_FALSE(dispatched.empty());
    for (const Message& message : dispatched) EXPECT_EQ(message.kind, MessageKind::Paint);
}
} // namespace
