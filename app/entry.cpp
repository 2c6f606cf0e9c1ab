#include "app/entry.h"

#include <cstdio>

#include "app/main_loop.h"
#include "app/main_window_proc.h"
#include "link/frames.h"
#include "link/serial_link.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

namespace {
constexpr int NameSize = 100;
char windowTitle[NameSize];
char windowClassName[NameSize];
} // namespace

int harnoxEntry(const char* devicePath)
{
    loadResourceString(StringAppTitle, windowTitle, NameSize);
    loadResourceString(StringWindowClass, windowClassName, NameSize);
    if (!platform().createMainWindow(windowTitle, windowClassName, mainWindowProc)) return 0;
    platform().showMainWindow();

    serialLink = devicePath != nullptr ? openSerialLinkAt(devicePath) : openSerialLink('1');
    if (serialLink == InvalidSerialLink) {
        std::fprintf(stderr, "harnox: %s: %s\n",
                     devicePath != nullptr ? devicePath : serialDevicePath('1'), serialOpenError());
        platform().runDialog(DialogPortError, noticeDialogProc);
        return 0;
    }
    sendFrame(WakeUpByte);
    runMainLoop();
    return 0;
}
