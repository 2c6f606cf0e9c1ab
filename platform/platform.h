#pragma once
// The operating-system services the core and the shell need, cut down to what
// they use: one main window with its message queue and title, painting,
// modal dialogs and a steady clock. A front end installs its implementation
// at start-up.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/event_wait.h"

enum class MessageKind : uint8_t {
    Command,  // parameter: the command id (menu item)
    KeyDown,  // parameter: the virtual-key code (F10 0x79, F11 0x7A)
    Paint,
    Close,    // the user closed the window by its frame
    Destroy,  // the window is being destroyed
};

struct Message {
    MessageKind kind;
    uint32_t parameter;
};

constexpr uint32_t VirtualKeyF10 = 0x79;
constexpr uint32_t VirtualKeyF11 = 0x7A;

// The main window's procedure: handles a message and gives its answer.
using WindowProcedure = std::function<int(const Message& message)>;

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb White{255, 255, 255};
constexpr Rgb Green{0, 255, 0};

// Text output at client pixel positions (x of the left edge, y of the top
// edge). The text's background, in the current background colour, fills
// exactly the cells of its characters. Defaults: black text on white.
// Pixels here and in the window's sizes are those of a screen at 96 DPI
// (100 %); on a scaled screen the backend draws them at the screen's scale,
// so that the layout stays the same.
class PaintContext {
public:
    virtual ~PaintContext() = default;
    virtual void setBackgroundColor(Rgb color) = 0;
    virtual void textOut(int x, int y, const char* text, int length) = 0;
    // The width in pixels of one character cell of the fixed-pitch font.
    virtual int characterWidth() = 0;
};

// An open dialog, as its procedure sees it.
struct DialogWindow;
using DialogHandle = DialogWindow*;

enum class DialogEvent : uint8_t {
    Init,     // the dialog is about to be shown
    Command,  // a button was pressed; Escape and the close box give 2
};

// Returns true when it handled the event. An Init answered false leaves the
// focus where the procedure put it; answered true, the default button has it.
using DialogProcedure = std::function<bool(DialogHandle dialog, DialogEvent event, int controlId)>;

constexpr int DialogOk = 1;
constexpr int DialogCancel = 2;

// A kind of file the file dialog offers: its name and its patterns,
// separated by ";" ("*.s19;*.elf").
struct FileType {
    const char* name;
    const char* patterns;
};

class Platform {
public:
    virtual ~Platform() = default;

    // The main window, made from the resources' menu and icons. Returns false
    // when it could not be created.
    virtual bool createMainWindow(const char* title, const char* className,
                                  WindowProcedure procedure) = 0;
    virtual void showMainWindow() = 0;
    // Destroys the window; its procedure gets Destroy before this returns.
    virtual void destroyMainWindow() = 0;
    // Invalidates the whole client area and paints it before returning.
    virtual void repaintMainWindow() = 0;

    // A look at the queue without taking; true when a message is waiting.
    virtual bool peekMessage() = 0;
    // Takes exactly one message; called only after peekMessage said yes.
    virtual Message takeMessage() = 0;
    // Hands a message to the main window's procedure; returns its answer.
    virtual int dispatchMessage(const Message& message) = 0;
    // Waits until a message is queued, one of the `count` handles is ready
    // or `milliseconds` have passed; at once when a message is waiting. The
    // default, for platforms without a window system, waits on the handles.
    virtual void waitForEvent(const WaitHandle* handles, int count, int milliseconds);

    // Only while the procedure handles Paint.
    virtual PaintContext& beginPaint() = 0;
    virtual void endPaint() = 0;

    // Runs dialog `dialogId` modally over the main window; returns the value
    // given to endDialog. The procedure can read `parameter` while it runs.
    virtual int runDialog(int dialogId, DialogProcedure procedure,
                          const char* parameter = nullptr) = 0;
    virtual const char* dialogParameter(DialogHandle dialog) = 0;
    virtual void setItemText(DialogHandle dialog, int itemId, const char* text) = 0;
    // Copies at most size - 1 characters and a terminating zero; returns the
    // number of characters copied.
    virtual int getItemText(DialogHandle dialog, int itemId, char* buffer, int size) = 0;
    virtual void focusItem(DialogHandle dialog, int itemId) = 0;
    virtual void endDialog(DialogHandle dialog, int result) = 0;

    // The system's dialog for choosing an existing file, modal over the main
    // window: titled `caption`, showing `folder` and the files of `types`.
    // True with the chosen file's full path in `path`; false when the user
    // cancelled, `path` then left alone.
    virtual bool chooseFileToOpen(const char* caption, const char* folder, const FileType* types, int typeCount,
                                  std::string& path) = 0;

    // The main window's client area made `pixels` taller than the views need,
    // for the watch strip, before the window is shown.
    virtual void growClientArea(int pixels) = 0;

    // The main window's title bar; setting the title it has changes nothing.
    virtual void setWindowTitle(const char* title) = 0;

    // Milliseconds on a steady clock, for the steps that are due at a time.
    virtual uint64_t milliseconds() = 0;
};

void installPlatform(Platform* implementation);
Platform& platform();

// What the window procedure does with the messages it does not handle:
// Close destroys the window, everything else answers 0.
int defaultWindowProcedure(const Message& message);

// Repaints the main window now.
void requestRepaint();

// The procedure of every notice dialog: OK and Cancel close it. A notice run
// with a parameter shows that text in its message control.
bool noticeDialogProc(DialogHandle dialog, DialogEvent event, int controlId);

// Runs notice dialog `dialogId` modally and returns when the user closed it.
void showNotice(int dialogId, const char* message = nullptr);
