#include "cli/console_platform.h"

#include <chrono>

namespace {
// Painting without a window: the text goes nowhere.
class NoPaint final : public PaintContext {
public:
    void setBackgroundColor(Rgb) override {}
    void textOut(int, int, const char*, int) override {}
    int characterWidth() override { return 1; }
};
NoPaint noPaint;
} // namespace

PaintContext& ConsolePlatform::beginPaint() { return noPaint; }

int ConsolePlatform::getItemText(DialogHandle, int, char* buffer, int size)
{
    if (size > 0) buffer[0] = '\0';
    return 0;
}

uint64_t ConsolePlatform::milliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
