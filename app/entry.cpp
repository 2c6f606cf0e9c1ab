#include "app/entry.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/main_window_proc.h"
#include "app/outcome_notices.h"
#include "app/program_file_dialog.h"
#include "app/window_symbols.h"
#include "flash/flash_target.h"
#include "link/frames.h"
#include "link/serial_link.h"
#include "platform/platform.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"
#include "views/watch_strip.h"

namespace {
constexpr int NameSize = 100;

// The port notice's text with the device tried in the place of COM1.
std::string portErrorText(const std::string& device)
{
    const DialogTemplate* notice = findDialogTemplate(DialogPortError);
    std::string text;
    for (int i = 0; i < notice->controlCount; ++i) {
        if (notice->controls[i].id == ControlNoticeText) text = notice->controls[i].text;
    }
    const std::string com1 = "COM1";
    for (size_t at = text.find(com1); at != std::string::npos; at = text.find(com1, at + device.size())) {
        text.replace(at, com1.size(), device);
    }
    return text;
}
} // namespace

int harnoxEntry(const char* devicePath, const char* symbolsPath, const char* programFilePath,
                const std::vector<WatchedValue>& watches)
{
    char windowTitle[NameSize];
    char windowClassName[NameSize];
    loadResourceString(StringAppTitle, windowTitle, NameSize);
    loadResourceString(StringWindowClass, windowClassName, NameSize);
    const auto target = std::make_unique<FlashTarget>();
    useProgramFile(*target, programFilePath != nullptr ? programFilePath : target->programFileName);
    WindowSymbols symbols;
    target->outcomeReceiver = [&target = *target, &symbols](const Outcome& outcome) {
        showOutcome(target, outcome, symbols.table.get());
    };
    const WindowProcedure procedure = [&target = *target, &symbols](const Message& message) {
        return mainWindowProc(target, message, &symbols);
    };
    if (!platform().createMainWindow(windowTitle, windowClassName, procedure)) return 0;
    watchValues(*target, watches);
    if (const int strip = watchStripHeight(target->watches)) platform().growClientArea(strip);
    platform().showMainWindow();
    if (symbolsPath != nullptr) readWindowSymbols(*target, symbols, symbolsPath);

    // Kept for the loop, which opens it again after the line went away.
    const std::string device = devicePath != nullptr ? devicePath : serialDevicePath('1');
    target->serialLink = openSerialLinkAt(device.c_str());
    if (target->serialLink == InvalidSerialLink) {
        std::fprintf(stderr, "harnox: %s: %s\n", device.c_str(), serialOpenError());
        const std::string text = portErrorText(device);
        showNotice(DialogPortError, devicePath != nullptr ? text.c_str() : nullptr);
        return PortUnusableStatus;
    }
    sendFrame(*target, WakeUpByte);
    runMainLoop(*target, device.c_str());
    closeSerialLink(target->serialLink);
    return 0;
}
