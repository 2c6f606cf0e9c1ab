#pragma once
// The platform of the command line: no window and no dialogs. A repaint says
// that the data a view waits for is complete; a notice ends the job that
// caused it, with its meaning. Value dialogs are never run: jobs store the
// values in the target state themselves and call the commands that follow
// the dialogs.

#include "platform/platform.h"

constexpr int NoticeTextSize = 512;

class ConsolePlatform : public Platform {
public:
    // Repaints asked for so far.
    int repaints = 0;
    // The last notice shown, 0 for none, and its message ("" without one).
    int noticeId = 0;
    char noticeText[NoticeTextSize] = "";

    void clearNotice();

    bool createMainWindow(const char* title, const char* className, WindowProcedure procedure) override;
    void showMainWindow() override {}
    void destroyMainWindow() override;
    void repaintMainWindow() override { ++repaints; }
    bool peekMessage() override { return false; }
    Message takeMessage() override { return {MessageKind::Paint, 0}; }
    int dispatchMessage(const Message& message) override;
    PaintContext& beginPaint() override;
    void endPaint() override {}
    int runDialog(int dialogId, DialogProcedure procedure, const char* parameter) override;
    const char* dialogParameter(DialogHandle) override { return nullptr; }
    void setItemText(DialogHandle, int, const char*) override {}
    int getItemText(DialogHandle, int, char* buffer, int size) override;
    void focusItem(DialogHandle, int) override {}
    void endDialog(DialogHandle, int) override {}
    void pause(int milliseconds) override;

private:
    WindowProcedure procedure_ = nullptr;
};
