#pragma once
// The platform of the command line: no window and no dialogs; the jobs store
// the values in the target state themselves and call the commands that
// follow the dialogs, and the outcomes reach them directly.

#include "platform/platform.h"

class ConsolePlatform : public Platform {
public:
    bool createMainWindow(const char*, const char*, WindowProcedure) override { return false; }
    void showMainWindow() override {}
    void destroyMainWindow() override {}
    void repaintMainWindow() override {}
    bool peekMessage() override { return false; }
    Message takeMessage() override { return {MessageKind::Paint, 0}; }
    int dispatchMessage(const Message& message) override { return defaultWindowProcedure(message); }
    PaintContext& beginPaint() override;
    void endPaint() override {}
    int runDialog(int, DialogProcedure, const char*) override { return DialogCancel; }
    const char* dialogParameter(DialogHandle) override { return nullptr; }
    void setItemText(DialogHandle, int, const char*) override {}
    int getItemText(DialogHandle, int, char* buffer, int size) override;
    void focusItem(DialogHandle, int) override {}
    void endDialog(DialogHandle, int) override {}
    bool chooseFileToOpen(const char*, const char*, const FileType*, int, std::string&) override { return false; }
    void growClientArea(int) override {}
    void setWindowTitle(const char*) override {}
    uint64_t milliseconds() override;
};
