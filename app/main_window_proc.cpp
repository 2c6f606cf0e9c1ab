#include "app/main_window_proc.h"

#include <string>

#include "app/program_file_dialog.h"
#include "app/stepping_commands.h"
#include "app/value_dialogs.h"
#include "app/watchpoint_command.h"
#include "app/window_symbols.h"
#include "flash/flash_commands.h"
#include "flash/flash_target.h"
#include "link/debug_commands.h"
#include "link/stepping.h"
#include "resources/client_area.h"
#include "resources/resource_ids.h"
#include "symbols/symbol_table.h"
#include "views/code_listing.h"
#include "views/memory_dump.h"
#include "views/register_view.h"
#include "views/watch_strip.h"

namespace {
// The program's symbols, for the commands that use them or replace them.
using Symbols = WindowSymbols&;

void about(FlashTarget&, Symbols) { platform().runDialog(DialogAbout, noticeDialogProc); }

void exitProgram(FlashTarget&, Symbols) { platform().destroyMainWindow(); }

// Runs a value dialog whose procedure stores into the target state.
int runValueDialog(FlashTarget& target, int dialogId, ValueDialogProcedure procedure)
{
    TargetState& state = target.targetState;
    return platform().runDialog(dialogId, [&state, procedure](DialogHandle dialog, DialogEvent event, int controlId) {
        return procedure(state, dialog, event, controlId);
    });
}

// Memory and BreakPoint go on with the stored value whichever button closed them.
void displayMemoryFromDialog(FlashTarget& target, Symbols)
{
    runValueDialog(target, DialogMemory, memoryDialogProc);
    displayMemory(target);
}

// With symbols, an entry that is neither a symbol nor a number arms nothing.
void setBreakpointFromDialog(FlashTarget& target, Symbols symbols)
{
    const SymbolTable* table = symbols.table.get();
    if (table == nullptr) {
        runValueDialog(target, DialogBreakpoint, breakpointDialogProc);
        setBreakpoint(target);
        return;
    }
    std::string refused;
    TargetState& state = target.targetState;
    const int result =
        platform().runDialog(DialogBreakpoint, [&](DialogHandle dialog, DialogEvent event, int controlId) {
            return symbolicBreakpointDialogProc(state, *table, refused, dialog, event, controlId);
        });
    if (result == EntryRefused) {
        showRefusedEntry(refused);
        return;
    }
    setBreakpoint(target);
}

void selectMemoryBankFromDialog(FlashTarget& target, Symbols)
{
    if (runValueDialog(target, DialogMemoryBank, bankDialogProc) == DialogOk) selectMemoryBank(target);
}

void writeMemoryByteFromDialog(FlashTarget& target, Symbols)
{
    if (runValueDialog(target, DialogWriteByte, writeByteDialogProc) == DialogOk) writeMemoryByte(target);
}

void getMemoryMap(FlashTarget&, Symbols) {}

// The debug commands work on any target, and the flash commands need no
// symbols; the table holds them as commands of the window's.
template <void (*command)(Target&)>
void onTarget(FlashTarget& target, Symbols)
{
    command(target);
}

template <void (*command)(FlashTarget&)>
void onFlash(FlashTarget& target, Symbols)
{
    command(target);
}

// The steps by the program's structure use the symbols in use.
template <void (*command)(FlashTarget&, const SymbolTable*)>
void bySymbols(FlashTarget& target, Symbols symbols)
{
    command(target, symbols.table.get());
}

struct CommandEntry {
    int id;
    void (*run)(FlashTarget& target, Symbols symbols);
    bool talksToBoard; // a line that went away is opened again first
};

constexpr CommandEntry commandTable[] = {
    {CommandAbout, about, false},
    {CommandExit, exitProgram, false},
    {CommandRun, onTarget<runTarget>, true},
    {CommandHalt, onTarget<haltStepping>, true},
    {CommandReadPartId, onTarget<readPartId>, true},
    {CommandGetMemoryMap, getMemoryMap, false},
    {CommandReadRegisters, onTarget<readRegisters>, true},
    {CommandSingleStep, onTarget<singleStep>, true},
    {CommandReset, onTarget<resetTarget>, true},
    {CommandListCode, onTarget<listCode>, true},
    {CommandSetBreakpoint, setBreakpointFromDialog, true},
    {CommandSetPc, onTarget<setPcToEntry>, true},
    {CommandDeleteAllFlash, onFlash<deleteAllFlash>, true},
    {CommandProgram, onFlash<programFlash>, true},
    {CommandDisplayMemory, displayMemoryFromDialog, true},
    {CommandClearCcr, onTarget<clearCcr>, true},
    {CommandSetMemoryBank, selectMemoryBankFromDialog, true},
    {CommandDeleteProgram, onFlash<deleteProgram>, true},
    {CommandWriteByte, writeMemoryByteFromDialog, true},
    {CommandDeleteAndProgram, onFlash<deleteProgramAndProgramNew>, true},
    {CommandUploadMonitor, onFlash<uploadMonitor>, true},
    {CommandDeleteParameterBlock, onFlash<deleteParameterBlock>, true},
    {CommandStepOver, bySymbols<stepOverFromWindow>, true},
    {CommandRunTo, bySymbols<runToFromDialog>, true},
    {CommandStepLine, bySymbols<stepLineFromWindow>, true},
    {CommandStepOverLine, bySymbols<stepOverLineFromWindow>, true},
    {CommandSetWatchpoint, bySymbols<setWatchpointFromDialog>, true},
    {CommandProgramFile, programFileFromDialog, true},
};

const CommandEntry* findCommand(uint32_t commandId)
{
    for (const CommandEntry& entry : commandTable) {
        if (static_cast<uint32_t>(entry.id) == commandId) return &entry;
    }
    return nullptr;
}

bool isStepKey(uint32_t virtualKey) { return virtualKey == VirtualKeyF10 || virtualKey == VirtualKeyF11; }

void paintWindow(const FlashTarget& target, const SymbolTable* symbols)
{
    PaintContext& context = platform().beginPaint();
    paintRegisterView(target, context, symbols);
    paintCodeListing(target, context, symbols);
    paintMemoryDump(target, context);
    paintWatchStrip(target, context, DumpBottom, DumpLeft);
    platform().endPaint();
}
} // namespace

bool handleMenuCommand(FlashTarget& target, uint32_t commandId, WindowSymbols* symbols)
{
    const CommandEntry* entry = findCommand(commandId);
    if (entry == nullptr) return false;
    // While a step runs only Halt goes to the board.
    if (entry->talksToBoard && stepsUnderWay(target) && commandId != CommandHalt) return true;
    WindowSymbols none;
    entry->run(target, symbols != nullptr ? *symbols : none);
    return true;
}

bool talksToBoard(const Message& message)
{
    if (message.kind == MessageKind::KeyDown) {
        return isStepKey(message.parameter) || steppingKeyCommand(message.parameter) != 0;
    }
    if (message.kind != MessageKind::Command) return false;
    const CommandEntry* entry = findCommand(message.parameter & 0xFFFF);
    return entry != nullptr && entry->talksToBoard;
}

bool handleKeyDown(FlashTarget& target, uint32_t virtualKey)
{
    if (!isStepKey(virtualKey)) return false;
    if (!stepsUnderWay(target)) singleStep(target);
    return true;
}

int mainWindowProc(FlashTarget& target, const Message& message, WindowSymbols* symbols)
{
    switch (message.kind) {
    case MessageKind::Command:
        if (handleMenuCommand(target, message.parameter & 0xFFFF, symbols)) return 0;
        break;
    case MessageKind::KeyDown:
        if (const int command = steppingKeyCommand(message.parameter)) {
            handleMenuCommand(target, static_cast<uint32_t>(command), symbols);
            return 0;
        }
        if (handleKeyDown(target, message.parameter)) return 0;
        break;
    case MessageKind::Paint:
        paintWindow(target, symbols != nullptr ? symbols->table.get() : nullptr);
        return 0;
    case MessageKind::Destroy:
        target.targetState.quitRequested = 1;
        return 0;
    case MessageKind::Close:
        break;
    }
    return defaultWindowProcedure(message);
}
