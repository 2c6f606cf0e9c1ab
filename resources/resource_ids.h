#pragma once
// Ids of the program's resources: strings, icons, the menu and its commands,
// dialogs and their controls.

// Strings
constexpr int StringAppTitle = 103;   // "Harnox"
constexpr int StringWindowClass = 109; // "HARNOX"

// Icons, menu and accelerator table
constexpr int IconProgram = 107;
constexpr int IconSmall = 108;
constexpr int MenuMain = 109;
constexpr int AcceleratorsMain = 109;

// Commands
constexpr int CommandAbout = 104;
constexpr int CommandExit = 105;
constexpr int CommandRun = 32771;
constexpr int CommandHalt = 32772;
constexpr int CommandReadPartId = 32775;
constexpr int CommandGetMemoryMap = 32776;
constexpr int CommandReadRegisters = 32777;
constexpr int CommandSingleStep = 32778;
constexpr int CommandReset = 32779;
constexpr int CommandListCode = 32780;
constexpr int CommandSetBreakpoint = 32781;
constexpr int CommandSetPc = 32782;
constexpr int CommandDeleteAllFlash = 32783;
constexpr int CommandProgram = 32784;
constexpr int CommandDisplayMemory = 32785;
constexpr int CommandClearCcr = 32786;
constexpr int CommandSetMemoryBank = 32788;
constexpr int CommandDeleteProgram = 32790;
constexpr int CommandWriteByte = 32791;
constexpr int CommandDeleteAndProgram = 32792;
constexpr int CommandUploadMonitor = 32793;
constexpr int CommandDeleteParameterBlock = 32794;
// The Debug menu's steps by the program's structure, after the items above.
constexpr int CommandStepOver = 32820;
constexpr int CommandRunTo = 32821;
constexpr int CommandStepLine = 32822;
constexpr int CommandStepOverLine = 32823;
// "Set Watchpoint...", after them.
constexpr int CommandSetWatchpoint = 32824;
// Commands of our own, numbered apart from the ones above.
constexpr int CommandProgramFile = 32810;

// Dialogs
constexpr int DialogAbout = 103;
constexpr int DialogMemory = 129;
constexpr int DialogBreakpoint = 130;
constexpr int DialogDownloadDone = 131;
constexpr int DialogMemoryBank = 132;
constexpr int DialogProgramDeleted = 133;
constexpr int DialogDownloadError = 134;
constexpr int DialogWriteByte = 135;
constexpr int DialogPortError = 136;
constexpr int DialogParameterBlockDeleted = 137;
// Notices of our own, in the style of the ones above.
constexpr int DialogEraseError = 138;
constexpr int DialogFileError = 139;
constexpr int DialogUploadError = 140;
constexpr int DialogSymbolsError = 141;
constexpr int DialogUnknownSymbol = 142;
constexpr int DialogSerialLine = 143;
constexpr int DialogSteppingStopped = 144;
constexpr int DialogSymbolsMayNotMatch = 145;
constexpr int DialogWatchpoint = 146;
// "Run to...": an address or symbol, as the BreakPoint dialog asks for one.
constexpr int DialogRunTo = 150;
// "Set Watchpoint...": an address or symbol, as "Run to..." asks for one.
constexpr int DialogSetWatchpoint = 151;

// Controls
constexpr int ControlOk = 1;
constexpr int ControlCancel = 2;
constexpr int ControlStatic = -1;
constexpr int ControlAddressEdit = 1003;
constexpr int ControlValueEdit = 1004;
// The message text of the notices whose text is filled in when shown.
constexpr int ControlNoticeText = 1005;
