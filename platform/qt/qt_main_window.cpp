#include "platform/qt/qt_main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPalette>
#include <algorithm>

#include "platform/qt/qt_fixed_font.h"
#include "platform/qt/qt_icons.h"
#include "platform/qt/qt_virtual_key.h"
#include "resources/client_area.h"
#include "resources/menu.h"

namespace {
class ClientArea final : public QWidget {
public:
    explicit ClientArea(std::function<void(QPainter&)> paint) : paint_(std::move(paint))
    {
        setFont(fixedFont());
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
        setAutoFillBackground(true);
    }

    QSize sizeHint() const override
    {
        const int dumpRight = DumpLeft + fontMetrics().horizontalAdvance(QString(DumpRowCharacters, u'0'));
        return {std::max(ListingRight, dumpRight) + ClientMargin, DumpBottom + ClientMargin};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};
} // namespace

QtMainWindow::QtMainWindow(const QString& title, MainWindowHooks hooks)
    : hooks_(std::move(hooks)), clientArea_(new ClientArea(hooks_.paint))
{
    setWindowTitle(title);
    setWindowIcon(programIcon());
    setCentralWidget(clientArea_);
    buildMenu();
    resize(clientArea_->sizeHint() + QSize(0, menuBar()->sizeHint().height()));
}

QWidget* QtMainWindow::clientArea() const { return clientArea_; }

void QtMainWindow::buildMenu()
{
    for (int p = 0; p < mainMenuPopupCount; ++p) {
        const MenuPopup& popup = mainMenu[p];
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.text));
        for (int i = 0; i < popup.itemCount; ++i) {
            const MenuItem& item = popup.items[i];
            const auto commandId = static_cast<uint32_t>(item.commandId);
            const QString text = QString::fromUtf8(item.text);
            const qsizetype tab = text.indexOf(QLatin1Char('\t'));
            QAction* action = menu->addAction(text.left(tab));
            if (tab >= 0) {
                // Shown beside the item; active only while the menu has the
                // focus, so that the key still reaches the window as a key.
                action->setShortcut(QKeySequence(text.mid(tab + 1)));
                action->setShortcutContext(Qt::WidgetShortcut);
            }
            connect(action, &QAction::triggered, this,
                    [this, commandId] { hooks_.post({MessageKind::Command, commandId}); });
        }
    }
}

void QtMainWindow::keyPressEvent(QKeyEvent* event)
{
    // With Alt held a key is a system key, which the procedure never sees
    // as a key press.
    const uint32_t code = virtualKeyCode(event->key());
    if (code == 0 || (event->modifiers() & Qt::AltModifier)) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    hooks_.post({MessageKind::KeyDown, code});
}

void QtMainWindow::closeEvent(QCloseEvent* event)
{
    // The procedure decides; by default it destroys the window.
    event->ignore();
    hooks_.post({MessageKind::Close, 0});
}
