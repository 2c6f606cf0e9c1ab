#include "cli/console_platform.h"

#include <cstdio>
#include <ctime>

namespace {
// Painting without a window: the text goes nowhere.
class NoPaint final : public PaintContext {
public:
    void setBackgroundColor(Rgb) override {}
    void textOut(int, int, const char*, int) override {}
};
NoPaint noPaint;
} // namespace

void ConsolePlatform::clearNotice()
{
    noticeId = 0;
    noticeText[0] = '\0';
}

bool ConsolePlatform::createMainWindow(const char*, const char*, WindowProcedure procedure)
{
    procedure_ = procedure;
    return true;
}

void ConsolePlatform::destroyMainWindow()
{
    if (procedure_ != nullptr) procedure_({MessageKind::Destroy, 0});
}

int ConsolePlatform::dispatchMessage(const Message& message)
{
    return procedure_ != nullptr ? procedure_(message) : defaultWindowProcedure(message);
}

PaintContext& ConsolePlatform::beginPaint() { return noPaint; }

int ConsolePlatform::runDialog(int dialogId, DialogProcedure procedure, const char* parameter)
{
    if (procedure != noticeDialogProc) return DialogCancel;
    noticeId = dialogId;
    std::snprintf(noticeText, sizeof noticeText, "%s", parameter != nullptr ? parameter : "");
    return DialogOk;
}

int ConsolePlatform::getItemText(DialogHandle, int, char* buffer, int size)
{
    if (size > 0) buffer[0] = '\0';
    return 0;
}

void ConsolePlatform::pause(int milliseconds)
{
    timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0) {
    }
}
