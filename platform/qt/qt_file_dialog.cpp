#include "platform/qt/qt_file_dialog.h"

#include <QFileDialog>
#include <QStringList>

namespace {
// "S-record files (*.s19 *.srec);;All files (*)": Qt separates the patterns
// of a type by spaces and the types by two semicolons.
QString filterText(const FileType* types, int typeCount)
{
    QStringList filters;
    for (int i = 0; i < typeCount; ++i) {
        const QString patterns = QString::fromUtf8(types[i].patterns).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QString::fromUtf8(types[i].name) + QStringLiteral(" (") + patterns + QStringLiteral(")");
    }
    return filters.join(QStringLiteral(";;"));
}
} // namespace

bool chooseFileToOpenWithQt(QWidget* owner, const char* caption, const char* folder, const FileType* types,
                            int typeCount, std::string& path)
{
    const QString chosen = QFileDialog::getOpenFileName(owner, QString::fromUtf8(caption), QString::fromUtf8(folder),
                                                        filterText(types, typeCount));
    if (chosen.isEmpty()) return false;
    path = chosen.toStdString();
    return true;
}
