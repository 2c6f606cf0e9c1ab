#include "app/stepping_commands.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/value_dialogs.h"
#include "flash/flash_target.h"
#include "link/frame_script.h"
#include "link/stepping.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "symbols/symbol_table.h"
#include "views/register_view.h"
#include "views/source_line_ranges.h"

namespace {
constexpr uint32_t VirtualKeyF4 = 0x73;
constexpr uint32_t VirtualKeyF6 = 0x75;
constexpr uint32_t VirtualKeyF7 = 0x76;
constexpr uint32_t VirtualKeyF8 = 0x77;

struct SteppingKey {
    uint32_t virtualKey;
    int commandId;
};
constexpr SteppingKey steppingKeys[] = {
    {VirtualKeyF8, CommandStepOver},
    {VirtualKeyF4, CommandRunTo},
    {VirtualKeyF6, CommandStepLine},
    {VirtualKeyF7, CommandStepOverLine},
};

void startLineStep(FlashTarget& target, const SymbolTable* symbols, SteppingKind kind)
{
    target.stepping.lines = symbols != nullptr ? sourceLineRanges(*symbols) : std::vector<CodeRange>{};
    startStepping(target, kind);
}

// The destination as the title names it: its place with symbols, else hexadecimal.
std::string destinationName(uint16_t address, const SymbolTable* symbols)
{
    if (symbols != nullptr) {
        if (const std::optional<Place> place = placeOf(*symbols, address)) return placeText(*place);
    }
    char text[8];
    std::snprintf(text, sizeof text, "%04X", address);
    return text;
}

// Where the last sequence went: a run-to's destination as its title named
// it, the return of a call in hexadecimal.
std::string aimName(const Stepping& stepping)
{
    if (stepping.kind == SteppingKind::RunTo && !stepping.destinationName.empty()) return stepping.destinationName;
    return destinationName(static_cast<uint16_t>(stepping.endAim), nullptr);
}
} // namespace

void stepOverFromWindow(FlashTarget& target, const SymbolTable*) { startStepping(target, SteppingKind::StepOver); }

void stepLineFromWindow(FlashTarget& target, const SymbolTable* symbols)
{
    startLineStep(target, symbols, SteppingKind::StepLine);
}

void stepOverLineFromWindow(FlashTarget& target, const SymbolTable* symbols)
{
    startLineStep(target, symbols, SteppingKind::StepOverLine);
}

// The BreakPoint dialog's entry, in a dialog of its own that shows the last
// destination; Cancel runs nothing.
void runToFromDialog(FlashTarget& target, const SymbolTable* symbols)
{
    uint16_t destination = 0;
    if (!askForAddress(DialogRunTo, target.stepping.destination, symbols, destination)) return;
    target.stepping.destinationName = destinationName(destination, symbols);
    startStepping(target, SteppingKind::RunTo, destination);
}

int steppingKeyCommand(uint32_t virtualKey)
{
    for (const SteppingKey& key : steppingKeys) {
        if (key.virtualKey == virtualKey) return key.commandId;
    }
    return 0;
}

bool stepsUnderWay(const Target& target) { return steppingActive(target) || scriptRunning(target); }

const char* steppingTitle(const Target& target, char* text, int size)
{
    if (!steppingActive(target)) return nullptr;
    const Stepping& stepping = target.stepping;
    const auto length = static_cast<size_t>(size);
    switch (stepping.kind) {
    case SteppingKind::StepOver:
        std::snprintf(text, length, "stepping over");
        break;
    case SteppingKind::RunTo:
        std::snprintf(text, length, "running to %s", stepping.destinationName.c_str());
        break;
    case SteppingKind::StepLine:
        std::snprintf(text, length, "stepping a line");
        break;
    case SteppingKind::StepOverLine:
        std::snprintf(text, length, "stepping over a line");
        break;
    case SteppingKind::Continue:
        std::snprintf(text, length, "running");
        break;
    }
    return text;
}

const char* steppingEndText(const Target& target, char* text, int size)
{
    const Stepping& stepping = target.stepping;
    if (steppingActive(target) || !stepping.endStands) return nullptr;
    if (stepping.end == SteppingEnd::NoComparator) return NoComparatorText;
    if (stepping.end != SteppingEnd::Elsewhere && stepping.end != SteppingEnd::BoardReset) return nullptr;
    const auto length = static_cast<size_t>(size);
    const char* what = stepping.end == SteppingEnd::Elsewhere ? "stopped" : "the board reset itself (watchdog)";
    const int used = std::snprintf(text, length, "%s at %04X", what, programCounter(target.targetState));
    if (stepping.endAim >= 0 && used > 0 && used < size) {
        std::snprintf(text + used, length - static_cast<size_t>(used), " before reaching %s",
                      aimName(stepping).c_str());
    }
    return text;
}
