// harnox-theme-icons FOLDER SIZE...: writes the program icon as
// FOLDER/SIZExSIZE/apps/harnox.png for each SIZE of the hicolor theme that
// packaging/CMakeLists.txt names. Run by the build; not installed.
#include <QDir>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "packaging/theme_icons.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: harnox-theme-icons FOLDER SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "harnox-theme-icons: no icon of size \"%s\"\n", argv[i]);
            return 2;
        }
        const QString folder = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        const QString path = folder + "/harnox.png";
        if (!QDir().mkpath(folder) || !themeIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "harnox-theme-icons: cannot write %s\n", path.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
