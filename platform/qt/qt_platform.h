#pragma once
// The platform interface on Qt 6 Widgets.

#include <QSocketNotifier>
#include <QTimer>
#include <deque>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/qt_main_window.h"

class QtPaintContext;

class QtPlatform final : public Platform {
public:
    QtPlatform();

    bool createMainWindow(const char* title, const char* className,
                          WindowProcedure procedure) override;
    void showMainWindow() override;
    void destroyMainWindow() override;
    void repaintMainWindow() override;

    bool peekMessage() override;
    Message takeMessage() override;
    int dispatchMessage(const Message& message) override;
    // Sleeps in Qt's own event loop until an event comes, with a notifier on
    // each handle and a timer for the time; the notifiers are kept while
    // their handles stay the same.
    void waitForEvent(const WaitHandle* handles, int count, int milliseconds) override;

    PaintContext& beginPaint() override;
    void endPaint() override;

    int runDialog(int dialogId, DialogProcedure procedure, const char* parameter) override;
    const char* dialogParameter(DialogHandle dialog) override;
    void setItemText(DialogHandle dialog, int itemId, const char* text) override;
    int getItemText(DialogHandle dialog, int itemId, char* buffer, int size) override;
    void focusItem(DialogHandle dialog, int itemId) override;
    void endDialog(DialogHandle dialog, int result) override;
    bool chooseFileToOpen(const char* caption, const char* folder, const FileType* types, int typeCount,
                          std::string& path) override;

    void growClientArea(int pixels) override;
    void setWindowTitle(const char* title) override;
    uint64_t milliseconds() override;

    // The main window and its client area, null while there is none.
    QtMainWindow* mainWindow() const;
    QWidget* clientWidget() const;

private:
    void paint(QPainter& painter);
    // Enables a notifier for each of the handles and drops those of handles
    // no longer waited on.
    void watchHandles(const WaitHandle* handles, int count);

    std::unique_ptr<QtMainWindow> window_;
    WindowProcedure procedure_ = nullptr;
    std::deque<Message> queue_;
    QtPaintContext* paintContext_ = nullptr;
    // Enabled only inside a wait: a line that stays readable or hung up
    // would wake a dialog's own loop without end.
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
    QTimer waitTimer_;
};

// Creates the application object from the command line, once, and installs
// the Qt platform; later calls return the same platform. When no window
// system can be reached (no display), it says so on standard error and ends
// the process with `noDisplayStatus`, where Qt itself would abort.
QtPlatform& installQtPlatform(int& argc, char** argv, int noDisplayStatus);
