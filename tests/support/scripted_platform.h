#pragma once
// A platform for the tests: it records what the core asked of it (texts
// painted, dialogs run, window titles, waits) and answers dialogs from a
// script; its clock moves only when the test moves it, and its waits end at once.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

struct PaintedText {
    int x;
    int y;
    std::string text;
    Rgb background;
};

// What a scripted user does in an open dialog: fill items, then press a button.
struct DialogAnswer {
    std::map<int, std::string> typed; // item id to text, set after Init
    int button = DialogOk;
};

// A wait the loop asked for: on what, and for how long at the most.
struct WaitRecord {
    std::vector<WaitHandle> handles;
    int milliseconds;
};

struct DialogRecord {
    int id;
    std::map<int, std::string> shown; // item texts after Init
    int focusedItem;
    int result;
    std::string title; // the main window's title while it was open
};

// A file dialog the core opened, as it was asked for.
struct FileDialogRecord {
    std::string caption;
    std::string folder;
    std::vector<FileType> types;
};

class ScriptedPlatform final : public Platform {
public:
    ScriptedPlatform();
    ~ScriptedPlatform() override;

    // Test side.
    void queue(Message message) { messages.push_back(message); }
    void answerNextDialog(DialogAnswer answer) { answers.push_back(std::move(answer)); }
    // The next file dialog chooses `path`; "" cancels it, as does one without an answer.
    void answerNextFileDialog(std::string path) { fileAnswers.push_back(std::move(path)); }

    std::deque<Message> messages;
    std::deque<DialogAnswer> answers;
    std::vector<DialogRecord> dialogs;
    std::deque<std::string> fileAnswers;
    std::vector<FileDialogRecord> fileDialogs;
    std::vector<std::vector<PaintedText>> paintings; // one list per repaint
    // The width of a character cell the paint context tells; text is never measured.
    static constexpr int CharacterWidth = 8;
    std::vector<std::string> titles; // every title the window was given after its first
    std::vector<WaitRecord> waits;   // every wait asked for; none of them blocks
    uint64_t clock = 0;
    bool windowCreated = false;
    bool windowShown = false;
    int clientAreaGrowth = 0; // pixels added below the views
    bool windowDestroyed = false;
    std::string title;
    std::string className;

    // Platform.
    bool createMainWindow(const char* title, const char* className, WindowProcedure procedure) override;
    void showMainWindow() override { windowShown = true; }
    void destroyMainWindow() override;
    void repaintMainWindow() override;
    bool peekMessage() override { return !messages.empty(); }
    Message takeMessage() override;
    void waitForEvent(const WaitHandle* handles, int count, int milliseconds) override
    {
        waits.push_back({{handles, handles + count}, milliseconds});
    }
    int dispatchMessage(const Message& message) override;
    PaintContext& beginPaint() override;
    void endPaint() override {}
    int runDialog(int dialogId, DialogProcedure procedure, const char* parameter) override;
    const char* dialogParameter(DialogHandle dialog) override;
    void setItemText(DialogHandle dialog, int itemId, const char* text) override;
    int getItemText(DialogHandle dialog, int itemId, char* buffer, int size) override;
    void focusItem(DialogHandle dialog, int itemId) override;
    void endDialog(DialogHandle dialog, int result) override;
    bool chooseFileToOpen(const char* caption, const char* folder, const FileType* types, int typeCount,
                          std::string& path) override;
    void growClientArea(int pixels) override { clientAreaGrowth += pixels; }
    void setWindowTitle(const char* text) override;
    uint64_t milliseconds() override { return clock; }

private:
    class Context;
    WindowProcedure procedure_ = nullptr;
    Context* context_;
};
