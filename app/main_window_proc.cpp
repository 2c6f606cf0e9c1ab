#include "app/main_window_proc.h"

#include "app/value_dialogs.h"
#include "flash/flash_commands.h"
#include "link/debug_commands.h"
#include "link/target_state.h"
#include "resources/resource_ids.h"
#include "views/code_listing.h"
#include "views/memory_dump.h"
#include "views/register_view.h"

namespace {
void about() { platform().runDialog(DialogAbout, noticeDialogProc); }

void exitProgram() { platform().destroyMainWindow(); }

// Memory and BreakPoint go on with the stored value whichever button closed them.
void displayMemoryFromDialog()
{
    platform().runDialog(DialogMemory, memoryDialogProc);
    displayMemory();
}

void setBreakpointFromDialog()
{
    platform().runDialog(DialogBreakpoint, breakpointDialogProc);
    setBreakpoint();
}

void selectMemoryBankFromDialog()
{
    if (platform().runDialog(DialogMemoryBank, bankDialogProc) == DialogOk) selectMemoryBank();
}

void writeMemoryByteFromDialog()
{
    if (platform().runDialog(DialogWriteByte, writeByteDialogProc) == DialogOk) writeMemoryByte();
}

void getMemoryMap() {}

struct CommandEntry {
    int id;
    void (*run)();
};

constexpr CommandEntry commandTable[] = {
    {CommandAbout, about},
    {CommandExit, exitProgram},
    {CommandRun, runTarget},
    {CommandHalt, haltTarget},
    {CommandReadPartId, readPartId},
    {CommandGetMemoryMap, getMemoryMap},
    {CommandReadRegisters, readRegisters},
    {CommandSingleStep, singleStep},
    {CommandReset, resetTarget},
    {CommandListCode, listCode},
    {CommandSetBreakpoint, setBreakpointFromDialog},
    {CommandSetPc, setPcToEntry},
    {CommandDeleteAllFlash, deleteAllFlash},
    {CommandProgram, programFlash},
    {CommandDisplayMemory, displayMemoryFromDialog},
    {CommandClearCcr, clearCcr},
    {CommandSetMemoryBank, selectMemoryBankFromDialog},
    {CommandDeleteProgram, deleteProgram},
    {CommandWriteByte, writeMemoryByteFromDialog},
    {CommandDeleteAndProgram, deleteProgramAndProgramNew},
    {CommandUploadMonitor, uploadMonitor},
    {CommandDeleteParameterBlock, deleteParameterBlock},
};

void paintWindow()
{
    PaintContext& context = platform().beginPaint();
    paintRegisterView(context);
    paintCodeListing(context);
    paintMemoryDump(context);
    platform().endPaint();
}
} // namespace

bool handleMenuCommand(uint32_t commandId)
{
    for (const CommandEntry& entry : commandTable) {
        if (static_cast<uint32_t>(entry.id) == commandId) {
            entry.run();
            return true;
        }
    }
    return false;
}

bool handleKeyDown(uint32_t virtualKey)
{
    if (virtualKey != VirtualKeyF10 && virtualKey != VirtualKeyF11) return false;
    singleStep();
    return true;
}

int mainWindowProc(const Message& message)
{
    switch (message.kind) {
    case MessageKind::Command:
        if (handleMenuCommand(message.parameter & 0xFFFF)) return 0;
        break;
    case MessageKind::KeyDown:
        if (handleKeyDown(message.parameter)) return 0;
        break;
    case MessageKind::Paint:
        paintWindow();
        return 0;
    case MessageKind::Destroy:
        targetState.quitRequested = 1;
        return 0;
    case MessageKind::Close:
        break;
    }
    return defaultWindowProcedure(message);
}
