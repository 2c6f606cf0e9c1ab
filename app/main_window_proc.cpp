#include "app/main_window_proc.h"

#include "app/value_dialogs.h"
#include "flash/flash_commands.h"
#include "flash/flash_target.h"
#include "link/debug_commands.h"
#include "resources/resource_ids.h"
#include "views/code_listing.h"
#include "views/memory_dump.h"
#include "views/register_view.h"

namespace {
void about(FlashTarget&) { platform().runDialog(DialogAbout, noticeDialogProc); }

void exitProgram(FlashTarget&) { platform().destroyMainWindow(); }

// Runs a value dialog whose procedure stores into the target state.
int runValueDialog(FlashTarget& target, int dialogId, ValueDialogProcedure procedure)
{
    TargetState& state = target.targetState;
    return platform().runDialog(dialogId, [&state, procedure](DialogHandle dialog, DialogEvent event, int controlId) {
        return procedure(state, dialog, event, controlId);
    });
}

// Memory and BreakPoint go on with the stored value whichever button closed them.
void displayMemoryFromDialog(FlashTarget& target)
{
    runValueDialog(target, DialogMemory, memoryDialogProc);
    displayMemory(target);
}

void setBreakpointFromDialog(FlashTarget& target)
{
    runValueDialog(target, DialogBreakpoint, breakpointDialogProc);
    setBreakpoint(target);
}

void selectMemoryBankFromDialog(FlashTarget& target)
{
    if (runValueDialog(target, DialogMemoryBank, bankDialogProc) == DialogOk) selectMemoryBank(target);
}

void writeMemoryByteFromDialog(FlashTarget& target)
{
    if (runValueDialog(target, DialogWriteByte, writeByteDialogProc) == DialogOk) writeMemoryByte(target);
}

void getMemoryMap(FlashTarget&) {}

// The debug commands work on any target; the table holds them as commands
// of the window's.
template <void (*command)(Target&)>
void onTarget(FlashTarget& target)
{
    command(target);
}

struct CommandEntry {
    int id;
    void (*run)(FlashTarget& target);
};

constexpr CommandEntry commandTable[] = {
    {CommandAbout, about},
    {CommandExit, exitProgram},
    {CommandRun, onTarget<runTarget>},
    {CommandHalt, onTarget<haltTarget>},
    {CommandReadPartId, onTarget<readPartId>},
    {CommandGetMemoryMap, getMemoryMap},
    {CommandReadRegisters, onTarget<readRegisters>},
    {CommandSingleStep, onTarget<singleStep>},
    {CommandReset, onTarget<resetTarget>},
    {CommandListCode, onTarget<listCode>},
    {CommandSetBreakpoint, setBreakpointFromDialog},
    {CommandSetPc, onTarget<setPcToEntry>},
    {CommandDeleteAllFlash, deleteAllFlash},
    {CommandProgram, programFlash},
    {CommandDisplayMemory, displayMemoryFromDialog},
    {CommandClearCcr, onTarget<clearCcr>},
    {CommandSetMemoryBank, selectMemoryBankFromDialog},
    {CommandDeleteProgram, deleteProgram},
    {CommandWriteByte, writeMemoryByteFromDialog},
    {CommandDeleteAndProgram, deleteProgramAndProgramNew},
    {CommandUploadMonitor, uploadMonitor},
    {CommandDeleteParameterBlock, deleteParameterBlock},
};

void paintWindow(const FlashTarget& target)
{
    PaintContext& context = platform().beginPaint();
    paintRegisterView(target, context);
    paintCodeListing(target, context);
    paintMemoryDump(target, context);
    platform().endPaint();
}
} // namespace

bool handleMenuCommand(FlashTarget& target, uint32_t commandId)
{
    for (const CommandEntry& entry : commandTable) {
        if (static_cast<uint32_t>(entry.id) == commandId) {
            entry.run(target);
            return true;
        }
    }
    return false;
}

bool handleKeyDown(FlashTarget& target, uint32_t virtualKey)
{
    if (virtualKey != VirtualKeyF10 && virtualKey != VirtualKeyF11) return false;
    singleStep(target);
    return true;
}

int mainWindowProc(FlashTarget& target, const Message& message)
{
    switch (message.kind) {
    case MessageKind::Command:
        if (handleMenuCommand(target, message.parameter & 0xFFFF)) return 0;
        break;
    case MessageKind::KeyDown:
        if (handleKeyDown(target, message.parameter)) return 0;
        break;
    case MessageKind::Paint:
        paintWindow(target);
        return 0;
    case MessageKind::Destroy:
        target.targetState.quitRequested = 1;
        return 0;
    case MessageKind::Close:
        break;
    }
    return defaultWindowProcedure(message);
}
