#include "platform/qt/qt_file_dialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QStringList>
#include <QTreeView>
#include <algorithm>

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

// Qt's own dialog gives its columns sizes of their own, narrower than a
// type or a date: each is made as wide as what it shows, and the dialog
// wide enough for them all, within its screen. A dialog of the desktop's
// own has no such view.
void fitColumns(QFileDialog& dialog)
{
    for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
        QHeaderView* header = view->header();
        for (int column = 0; column < header->count(); ++column) {
            if (!header->isSectionHidden(column)) view->resizeColumnToContents(column);
        }
        const int wanted = header->length() - view->viewport()->width();
        const int widest = dialog.screen()->availableGeometry().width();
        if (wanted > 0) dialog.resize(std::min(dialog.width() + wanted, widest), dialog.height());
    }
}
} // namespace

bool chooseFileToOpenWithQt(QWidget* owner, const char* caption, const char* folder, const FileType* types,
                            int typeCount, std::string& path)
{
    QFileDialog dialog(owner, QString::fromUtf8(caption), QString::fromUtf8(folder), filterText(types, typeCount));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The folder's entries come in after the dialog opened.
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&dialog] { fitColumns(dialog); });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = dialog.selectedFiles().front().toStdString();
    return true;
}
