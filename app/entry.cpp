#include "app/entry.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/main_window_proc.h"
#include "app/outcome_notices.h"
#include "flash/flash_target.h"
#include "link/frames.h"
#include "link/serial_link.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"
#include "symbols/symbol_table.h"
#include "views/watch_strip.h"

namespace {
constexpr int NameSize = 100;

// The program's symbols, or null when none were asked for or the file was
// refused (after its notice).
std::unique_ptr<SymbolTable> loadSymbols(const char* path)
{
    if (path == nullptr) return nullptr;
    auto symbols = std::make_unique<SymbolTable>();
    ElfError error;
    if (loadSymbolTable(path, *symbols, error)) return symbols;
    char message[512];
    describeElfError(path, error, message, sizeof message);
    std::fprintf(stderr, "harnox: %s\n", message);
    showNotice(DialogSymbolsError, message);
    return nullptr;
}
} // namespace

int harnoxEntry(const char* devicePath, const char* symbolsPath, const std::vector<WatchedValue>& watches)
{
    char windowTitle[NameSize];
    char windowClassName[NameSize];
    loadResourceString(StringAppTitle, windowTitle, NameSize);
    loadResourceString(StringWindowClass, windowClassName, NameSize);
    const auto target = std::make_unique<FlashTarget>();
    std::unique_ptr<SymbolTable> symbols;
    target->outcomeReceiver = [&target = *target](const Outcome& outcome) { showOutcome(target, outcome); };
    const WindowProcedure procedure = [&target = *target, &symbols](const Message& message) {
        return mainWindowProc(target, message, symbols.get());
    };
    if (!platform().createMainWindow(windowTitle, windowClassName, procedure)) return 0;
    watchValues(*target, watches);
    if (const int strip = watchStripHeight(target->watches)) platform().growClientArea(strip);
    platform().showMainWindow();
    symbols = loadSymbols(symbolsPath);

    // Kept for the loop, which opens it again after the line went away.
    const std::string device = devicePath != nullptr ? devicePath : serialDevicePath('1');
    target->serialLink = openSerialLinkAt(device.c_str());
    if (target->serialLink == InvalidSerialLink) {
        std::fprintf(stderr, "harnox: %s: %s\n", device.c_str(), serialOpenError());
        platform().runDialog(DialogPortError, noticeDialogProc);
        return 0;
    }
    sendFrame(*target, WakeUpByte);
    runMainLoop(*target, device.c_str());
    closeSerialLink(target->serialLink);
    return 0;
}
