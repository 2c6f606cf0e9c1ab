#pragma once
// The main window: it only turns Qt's events into the platform's messages.
// Menu actions, keys and the close box are queued; painting is handed on at
// once, as the painter lives only inside the paint event.

#include <QMainWindow>
#include <QPainter>
#include <functional>

#include "platform/platform.h"

struct MainWindowHooks {
    std::function<void(const Message& message)> post;  // queue a message
    std::function<void(QPainter& painter)> paint;      // paint the client area now
};

class QtMainWindow final : public QMainWindow {
public:
    QtMainWindow(const QString& title, MainWindowHooks hooks);

    QWidget* clientArea() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();

    MainWindowHooks hooks_;
    QWidget* clientArea_;
};
