// Where the window and its dialogs open: the main window in the middle of
// its screen, so that a notice shown at once (SYMBOLS ERROR, "Error opening
// COM1") opens over it and not at the screen's corner; every dialog centred
// on the main window; the file dialog wide enough for its columns.
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/qt/qt_dialog.h"
#include "qt_fixture.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "tests/support/temp_dir.h"

namespace {
class QtPlacement : public QtWindowTest {};

// A window larger than its screen begins at its top left.
TEST_F(QtPlacement, TheWindowOpensInTheMiddleOfItsScreen)
{
    const QRect screen = qt->mainWindow()->screen()->availableGeometry();
    qt->mainWindow()->resize(screen.width() / 2, screen.height() / 2);
    qt->showMainWindow();
    // Placed before the window system frames it: off by the frame's edges at most.
    EXPECT_LE((qt->mainWindow()->frameGeometry().center() - screen.center()).manhattanLength(), 8);

    qt->mainWindow()->hide();
    qt->mainWindow()->resize(screen.width() + 80, screen.height() / 2);
    qt->showMainWindow();
    const QRect frame = qt->mainWindow()->frameGeometry();
    EXPECT_EQ(frame.left(), screen.left());
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 4);
}

TEST_F(QtPlacement, EveryDialogOpensCentredOnTheMainWindow)
{
    qt->showMainWindow();
    qt->mainWindow()->move(30, 40);
    const QPoint middle = qt->mainWindow()->frameGeometry().center();
    for (const int id : {DialogSymbolsError, DialogPortError, DialogAbout, DialogMemory, DialogDownloadDone}) {
        QtDialog dialog(*findDialogTemplate(id), noticeDialogProc, nullptr, qt->clientWidget());
        EXPECT_LE((dialog.frameGeometry().center() - middle).manhattanLength(), 2) << id;
    }
}

// The columns of Qt's own file dialog once the folder's entries are in:
// each as wide as what it shows, all of them in the view.
TEST_F(QtPlacement, TheFileDialogIsWideEnoughForItsColumns)
{
    TempDir folder;
    std::ofstream(folder.path() / "ETHERNET.s19") << "S9030000FC\r\n";
    std::ofstream(folder.path() / "a program with a long name of its own.elf") << "\x7F" "ELF";
    std::filesystem::create_directory(folder.path() / "board");
    qt->showMainWindow();
    std::string checked;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        const QList<QTreeView*> views = dialog->findChildren<QTreeView*>();
        if (views.size() != 1 || views[0]->model()->rowCount(views[0]->rootIndex()) < 3) return;
        QTreeView* view = views[0];
        // The entries are in; the columns follow when the folder has loaded.
        checked.clear();
        for (int column = 0; column < view->header()->count(); ++column) {
            const int shown = view->header()->sectionSize(column);
            const int needed = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column);
            if (shown < needed) checked += " column " + std::to_string(column) + " cut";
        }
        if (view->header()->length() > view->viewport()->width()) checked += " wider than the view";
        if (checked.empty()) {
            checked = "whole";
            dialog->reject();
        }
    });
    watcher.start();
    QTimer::singleShot(20000, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) static_cast<QDialog*>(dialog)->reject();
    });
    const FileType types[] = {{"S-record and ELF files", "*.s19;*.elf"}, {"All files", "*"}};
    std::string chosen;
    EXPECT_FALSE(qt->chooseFileToOpen("Program File", folder.path().string().c_str(), types, 2, chosen));
    EXPECT_EQ(checked, "whole");
}
} // namespace
