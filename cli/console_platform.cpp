#include "cli/console_platform.h"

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

PaintContext& ConsolePlatform::beginPaint() { return noPaint; }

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
