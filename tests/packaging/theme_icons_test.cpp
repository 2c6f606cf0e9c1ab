// The desktop's icons are the window's icon: the same character rows, at
// whole multiples or centred, and the files the build wrote are those images.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "packaging/theme_icons.h"
#include "platform/qt/qt_icons.h"
#include "resources/resource_ids.h"

namespace {
// Pixel (x, y) of `form` grown `scale` times and moved by `margin`, or
// transparent outside it.
QRgb expectedPixel(const QImage& form, int scale, int margin, int x, int y)
{
    const int fx = (x - margin) / scale;
    const int fy = (y - margin) / scale;
    if (x < margin || y < margin || fx >= form.width() || fy >= form.height()) return 0;
    return form.pixel(fx, fy);
}

struct Drawing {
    int size;
    int form; // IconProgram (32) or IconSmall (16)
    int scale;
    int margin;
};
constexpr Drawing drawings[] = {
    {16, IconSmall, 1, 0},    {22, IconSmall, 1, 3},    {24, IconSmall, 1, 4},    {32, IconProgram, 1, 0},
    {48, IconSmall, 3, 0},    {64, IconProgram, 2, 0},  {128, IconProgram, 4, 0}, {256, IconProgram, 8, 0},
};

TEST(ThemeIcons, EverySizeIsTheWindowsIconGrownByAWholeFactorOrCentred)
{
    for (const Drawing& d : drawings) {
        const QImage icon = themeIcon(d.size);
        const QImage form = iconImage(d.form);
        ASSERT_EQ(icon.size(), QSize(d.size, d.size)) << d.size;
        for (int y = 0; y < d.size; ++y) {
            for (int x = 0; x < d.size; ++x) {
                ASSERT_EQ(icon.pixel(x, y), expectedPixel(form, d.scale, d.margin, x, y))
                    << d.size << "x" << d.size << " at " << x << "," << y;
            }
        }
    }
}

TEST(ThemeIcons, TheBuildWroteThemAsPngFilesOfTheHicolorTheme)
{
    const char* build = std::getenv("HARNOX_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    for (const Drawing& d : drawings) {
        const int size = d.size;
        const std::string path =
            std::string(build) + "/packaging/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/harnox.png";
        const QImage written(QString::fromStdString(path));
        ASSERT_FALSE(written.isNull()) << path;
        EXPECT_EQ(written.convertToFormat(QImage::Format_ARGB32), themeIcon(size)) << path;
    }
}
} // namespace
