#include "resources/menu.h"

#include "resources/resource_ids.h"

namespace {
constexpr MenuItem fileItems[] = {{"&Beenden", CommandExit}};
constexpr MenuItem debugItems[] = {
    {"Run", CommandRun},
    {"Halt", CommandHalt},
    {"Single Step", CommandSingleStep},
    {"Set Breakpoint", CommandSetBreakpoint},
    {"Reset", CommandReset},
    // Ours, after the menu's own items, which name no keys: with theirs.
    {"Step Over\tF8", CommandStepOver},
    {"Run to...\tF4", CommandRunTo},
    {"Step Line\tF6", CommandStepLine},
    {"Step Over Line\tF7", CommandStepOverLine},
    {"Set Watchpoint...", CommandSetWatchpoint},
};
constexpr MenuItem specialsItems[] = {
    {"Read Part ID", CommandReadPartId},
    {"Get Memory Map", CommandGetMemoryMap},
    {"Read Registers", CommandReadRegisters},
    {"List Code", CommandListCode},
    {"SET PC", CommandSetPc},
    {"Clear CCR", CommandClearCcr},
};
constexpr MenuItem memoryItems[] = {
    {"&Display Memory", CommandDisplayMemory},
    {"Set memory bank", CommandSetMemoryBank},
    {"Write Byte", CommandWriteByte},
    {"Upload Monitor", CommandUploadMonitor},
};
constexpr MenuItem flashItems[] = {
    {"Delete Program and program new", CommandDeleteAndProgram},
    {"Delete Program", CommandDeleteProgram},
    {"Program", CommandProgram},
    {"Delete Parameter Block", CommandDeleteParameterBlock},
    {"Delete ALL FLASH", CommandDeleteAllFlash},
    {"Program File...", CommandProgramFile},
};
constexpr MenuItem helpItems[] = {{"&Info...", CommandAbout}};

template <int N>
constexpr MenuPopup popup(const char* text, const MenuItem (&items)[N])
{
    return {text, items, N};
}
} // namespace

const MenuPopup mainMenu[] = {
    popup("&Datei", fileItems),     popup("Debug", debugItems), popup("Specials", specialsItems),
    popup("&Memory", memoryItems), popup("FLASH", flashItems), popup("&Hilfe", helpItems),
};
const int mainMenuPopupCount = sizeof mainMenu / sizeof mainMenu[0];

const Accelerator mainAccelerators[] = {
    {AcceleratorKind::Character, '?', true, CommandAbout},
    {AcceleratorKind::VirtualKey, 'Q', false, CommandAbout},
    {AcceleratorKind::VirtualKey, 0x79, false, CommandSingleStep},
    {AcceleratorKind::VirtualKey, 0x7A, false, CommandSingleStep},
};
const int mainAcceleratorCount = sizeof mainAccelerators / sizeof mainAccelerators[0];
