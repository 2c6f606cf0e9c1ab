#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_paint_context.h"
#include "platform/window_platform.h"
#include "resources/dialogs.h"

QtPlatform::QtPlatform()
{
    // Its event ends a wait; nothing needs to hear it.
    waitTimer_.setSingleShot(true);
    waitTimer_.setTimerType(Qt::PreciseTimer);
}

bool QtPlatform::createMainWindow(const char* title, const char* className,
                                  WindowProcedure procedure)
{
    // The application name is the class of the X11 WM_CLASS property; it has
    // to be set before the first native window exists.
    QCoreApplication::setApplicationName(QString::fromUtf8(className));
    procedure_ = procedure;
    window_ = std::make_unique<QtMainWindow>(
        QString::fromUtf8(title),
        MainWindowHooks{[this](const Message& message) { queue_.push_back(message); },
                        [this](QPainter& painter) { paint(painter); }});
    return true;
}

void QtPlatform::growClientArea(int pixels)
{
    if (window_) window_->resize(window_->width(), window_->height() + pixels);
}

void QtPlatform::showMainWindow()
{
    if (!window_) return;
    // In the middle of its screen, so that its place is known to a notice
    // that opens over it before the window system has told where it went;
    // Qt's -geometry still places it where that says.
    const QRect screen = window_->screen()->availableGeometry();
    QRect frame = window_->frameGeometry();
    frame.moveCenter(screen.center());
    window_->move(std::max(frame.left(), screen.left()), std::max(frame.top(), screen.top()));
    window_->show();
}

void QtPlatform::destroyMainWindow()
{
    if (!window_) return;
    window_->hide();
    dispatchMessage({MessageKind::Destroy, 0});
    window_.reset();
    // Messages queued for the window die with it.
    queue_.clear();
}

void QtPlatform::repaintMainWindow()
{
    if (window_) window_->clientArea()->repaint();
}

bool QtPlatform::peekMessage()
{
    // Turns pending native events into queued messages; painting happens
    // here too, dispatched as it comes.
    QCoreApplication::processEvents();
    return !queue_.empty();
}

void QtPlatform::waitForEvent(const WaitHandle* handles, int count, int milliseconds)
{
    if (!queue_.empty() || milliseconds == 0) return;
    watchHandles(handles, count);
    if (milliseconds > 0) waitTimer_.start(milliseconds);
    // Sleeps in Qt's dispatcher until an event comes (a window event, a
    // handle's notifier, the timer) and handles what came.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    waitTimer_.stop();
    for (const auto& notifier : notifiers_) notifier->setEnabled(false);
}

void QtPlatform::watchHandles(const WaitHandle* handles, int count)
{
    const WaitHandle* end = handles + count;
    std::erase_if(notifiers_, [&](const auto& notifier) { return std::find(handles, end, notifier->socket()) == end; });
    for (const WaitHandle* handle = handles; handle != end; ++handle) {
        if (*handle == NoWaitHandle) continue;
        auto found = std::find_if(notifiers_.begin(), notifiers_.end(),
                                  [&](const auto& notifier) { return notifier->socket() == *handle; });
        if (found == notifiers_.end()) {
            // A read notifier also fires when the descriptor hangs up or fails.
            found = notifiers_.insert(notifiers_.end(),
                                      std::make_unique<QSocketNotifier>(*handle, QSocketNotifier::Read));
        }
        (*found)->setEnabled(true);
    }
}

Message QtPlatform::takeMessage()
{
    const Message message = queue_.front();
    queue_.pop_front();
    return message;
}

int QtPlatform::dispatchMessage(const Message& message)
{
    return procedure_ != nullptr ? procedure_(message) : 0;
}

void QtPlatform::paint(QPainter& painter)
{
    QtPaintContext context(painter);
    paintContext_ = &context;
    dispatchMessage({MessageKind::Paint, 0});
    paintContext_ = nullptr;
}

PaintContext& QtPlatform::beginPaint()
{
    Q_ASSERT(paintContext_ != nullptr);
    return *paintContext_;
}

void QtPlatform::endPaint() {}

int QtPlatform::runDialog(int dialogId, DialogProcedure procedure, const char* parameter)
{
    const DialogTemplate* dialogTemplate = findDialogTemplate(dialogId);
    if (dialogTemplate == nullptr) return -1;
    QtDialog dialog(*dialogTemplate, procedure, parameter, clientWidget());
    return dialog.run();
}

const char* QtPlatform::dialogParameter(DialogHandle dialog)
{
    return dialogFromHandle(dialog)->parameter();
}

void QtPlatform::setItemText(DialogHandle dialog, int itemId, const char* text)
{
    dialogFromHandle(dialog)->setItemText(itemId, text);
}

int QtPlatform::getItemText(DialogHandle dialog, int itemId, char* buffer, int size)
{
    return dialogFromHandle(dialog)->getItemText(itemId, buffer, size);
}

void QtPlatform::focusItem(DialogHandle dialog, int itemId)
{
    dialogFromHandle(dialog)->focusItem(itemId);
}

void QtPlatform::endDialog(DialogHandle dialog, int result) { dialogFromHandle(dialog)->end(result); }

bool QtPlatform::chooseFileToOpen(const char* caption, const char* folder, const FileType* types, int typeCount,
                                  std::string& path)
{
    return chooseFileToOpenWithQt(clientWidget(), caption, folder, types, typeCount, path);
}

void QtPlatform::setWindowTitle(const char* title)
{
    const QString text = QString::fromUtf8(title);
    if (window_ && window_->windowTitle() != text) window_->setWindowTitle(text);
}

uint64_t QtPlatform::milliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

QtMainWindow* QtPlatform::mainWindow() const { return window_.get(); }

QWidget* QtPlatform::clientWidget() const { return window_ ? window_->clientArea() : nullptr; }

namespace {
int noDisplayExitStatus = 0;
QtMessageHandler qtMessages = nullptr;

// Qt ends with a fatal message when its platform plugin finds no window
// system; every other message goes on as Qt would write it.
void endWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        qtMessages(type, context, message);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr,
                 "harnox: the window cannot open: no display could be reached (DISPLAY is %s%s%s); "
                 "the commands of harnox --help run without one\n",
                 display != nullptr ? "\"" : "not set", display != nullptr ? display : "",
                 display != nullptr ? "\"" : "");
    std::_Exit(noDisplayExitStatus);
}

struct QtRuntime {
    QtRuntime(int& argc, char** argv) : argumentCount(argc), application(argumentCount, argv)
    {
        // The window's end is the procedure's business, not Qt's.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    int argumentCount;
    QApplication application;
    QtPlatform platform;
};

QtRuntime* startQtRuntime(int& argc, char** argv, int noDisplayStatus)
{
    noDisplayExitStatus = noDisplayStatus;
    qtMessages = qInstallMessageHandler(endWithoutDisplay);
    auto* runtime = new QtRuntime(argc, argv);
    qInstallMessageHandler(qtMessages);
    return runtime;
}
} // namespace

QtPlatform& installQtPlatform(int& argc, char** argv, int noDisplayStatus)
{
    // Never destroyed: the process exit releases it, as it does the window.
    // Destroyed among the static objects, the application would reach into
    // Qt's own statics after they are gone.
    static QtRuntime* const runtime = startQtRuntime(argc, argv, noDisplayStatus);
    installPlatform(&runtime->platform);
    return runtime->platform;
}

void installWindowPlatform(int& argc, char** argv, int noDisplayStatus)
{
    installQtPlatform(argc, argv, noDisplayStatus);
}
