#include "app/entry.h"

#include <cstdio>
#include <memory>

#include "app/main_loop.h"
#include "app/main_window_proc.h"
#include "app/outcome_notices.h"
#include "flash/flash_target.h"
#include "link/frames.h"
#include "link/serial_link.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

namespace {
constexpr int NameSize = 100;
} // namespace

int harnoxEntry(const char* devicePath)
{
    char windowTitle[NameSize];
    char windowClassName[NameSize];
    loadResourceString(StringAppTitle, windowTitle, NameSize);
    loadResourceString(StringWindowClass, windowClassName, NameSize);
    const auto target = std::make_unique<FlashTarget>();
    target->outcomeReceiver = [&target = *target](const Outcome& outcome) { showOutcome(target, outcome); };
    const WindowProcedure procedure = [&target = *target](const Message& message) {
        return mainWindowProc(target, message);
    };
    if (!platform().createMainWindow(windowTitle, windowClassName, procedure)) return 0;
    platform().showMainWindow();

    target->serialLink = devicePath != nullptr ? openSerialLinkAt(devicePath) : openSerialLink('1');
    if (target->serialLink == InvalidSerialLink) {
        std::fprintf(stderr, "harnox: %s: %s\n",
                     devicePath != nullptr ? devicePath : serialDevicePath('1'), serialOpenError());
        platform().runDialog(DialogPortError, noticeDialogProc);
        return 0;
    }
    sendFrame(*target, WakeUpByte);
    runMainLoop(*target);
    closeSerialLink(target->serialLink);
    return 0;
}
