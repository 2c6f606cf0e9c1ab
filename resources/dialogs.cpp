#include "resources/dialogs.h"

#include "resources/resource_ids.h"
#include "resources/version.h"

namespace {
// The second line's text is short enough for its control at every scale:
// a longer one broke its last word onto a line below the control.
constexpr DialogControl aboutControls[] = {
    {ControlCancel, ControlKind::Icon, "", 14, 9, 16, 16, IconProgram},
    {ControlStatic, ControlKind::Text, "Harnox Version " HARNOX_VERSION, 49, 10, 119, 8, 0},
    {ControlStatic, ControlKind::Text, "CPU12 debugger and flasher", 49, 20, 119, 8, 0},
    {ControlOk, ControlKind::DefaultButton, "OK", 195, 6, 30, 11, 0},
};
// Memory, BreakPoint and Set memory bank share one layout.
constexpr DialogControl valueControls[] = {
    {ControlOk, ControlKind::DefaultButton, "OK", 129, 7, 50, 14, 0},
    {ControlCancel, ControlKind::Button, "Abbrechen", 129, 24, 50, 14, 0},
    {ControlAddressEdit, ControlKind::Edit, "", 20, 16, 63, 15, 0},
};
constexpr DialogControl downloadDoneControls[] = {
    {ControlOk, ControlKind::DefaultButton, "OK", 70, 27, 50, 34, 0},
};
constexpr DialogControl deletedControls[] = {
    {ControlOk, ControlKind::DefaultButton, "OK", 75, 22, 50, 14, 0},
};
constexpr DialogControl downloadErrorControls[] = {
    {ControlOk, ControlKind::DefaultButton, "OK", 41, 112, 50, 14, 0},
    {ControlStatic, ControlKind::CenteredSunkenText, "DOWNLOAD ERROR!!!!!", 19, 20, 99, 49, 0},
};
constexpr DialogControl writeByteControls[] = {
    {ControlOk, ControlKind::DefaultButton, "OK", 188, 7, 50, 14, 0},
    {ControlCancel, ControlKind::Button, "Abbrechen", 188, 24, 50, 14, 0},
    {ControlAddressEdit, ControlKind::Edit, "", 86, 16, 63, 15, 0},
    {ControlValueEdit, ControlKind::Edit, "", 86, 39, 63, 15, 0},
    {ControlStatic, ControlKind::Text, "Address", 27, 18, 38, 14, 0},
    {ControlStatic, ControlKind::Text, "Value", 27, 38, 37, 16, 0},
};
// The text names the device tried when it is not COM1; it has room for a
// device's path and more lines than it takes.
constexpr DialogControl portErrorControls[] = {
    {ControlOk, ControlKind::DefaultButton, "OK", 74, 81, 50, 14, 0},
    {ControlNoticeText, ControlKind::Text,
     "COM1 couldn't be opened. The program will be terminated. Please check that COM1 exists "
     "and is not in use by another program.",
     20, 14, 164, 58, 0},
};
constexpr DialogControl eraseErrorControls[] = {
    {ControlOk, ControlKind::DefaultButton, "OK", 41, 112, 50, 14, 0},
    {ControlStatic, ControlKind::CenteredSunkenText, "ERASE ERROR!!!!!", 19, 20, 99, 49, 0},
};
// The message is filled in when the notice is shown.
constexpr DialogControl messageControls[] = {
    {ControlOk, ControlKind::DefaultButton, "OK", 105, 112, 50, 14, 0},
    {ControlNoticeText, ControlKind::CenteredSunkenText, "", 10, 10, 240, 90, 0},
};

template <int N>
constexpr DialogTemplate dialog(int id, const char* caption, int width, int height,
                                const DialogControl (&controls)[N])
{
    return {id, caption, 0, 0, width, height, "MS Sans Serif", 8, controls, N};
}

constexpr DialogTemplate dialogTable[] = {
    {DialogAbout, "Info", 22, 17, 230, 75, "System", 8, aboutControls, 4},
    dialog(DialogMemory, "Memory", 186, 90, valueControls),
    dialog(DialogBreakpoint, "BreakPoint", 186, 90, valueControls),
    dialog(DialogRunTo, "Run to", 186, 90, valueControls),
    dialog(DialogSetWatchpoint, "Set Watchpoint", 186, 90, valueControls),
    dialog(DialogDownloadDone, "Download Successfully Terminated", 190, 92, downloadDoneControls),
    dialog(DialogMemoryBank, "Set memory bank", 186, 90, valueControls),
    dialog(DialogProgramDeleted, "Programm successfully deleted", 204, 59, deletedControls),
    dialog(DialogDownloadError, "ERROR !!!!!!", 141, 145, downloadErrorControls),
    dialog(DialogWriteByte, "Write byte to memory", 245, 90, writeByteControls),
    dialog(DialogPortError, "Error opening COM1", 204, 121, portErrorControls),
    dialog(DialogParameterBlockDeleted, "Parameter block successfully deleted", 204, 59,
           deletedControls),
    dialog(DialogEraseError, "ERROR !!!!!!", 141, 145, eraseErrorControls),
    dialog(DialogFileError, "FILE ERROR !!!!!!", 260, 135, messageControls),
    dialog(DialogUploadError, "UPLOAD ERROR !!!!!!", 260, 135, messageControls),
    dialog(DialogSymbolsError, "SYMBOLS ERROR !!!!!!", 260, 135, messageControls),
    dialog(DialogUnknownSymbol, "UNKNOWN SYMBOL !!!!!!", 260, 135, messageControls),
    dialog(DialogSerialLine, "SERIAL LINE ERROR !!!!!!", 260, 135, messageControls),
    dialog(DialogSteppingStopped, "STEP STOPPED !!!!!!", 260, 135, messageControls),
    dialog(DialogSymbolsMayNotMatch, "SYMBOLS MAY NOT MATCH !!!!!!", 260, 135, messageControls),
    dialog(DialogWatchpoint, "WATCHPOINT !!!!!!", 260, 135, messageControls),
};
} // namespace

const DialogTemplate* findDialogTemplate(int id)
{
    for (const DialogTemplate& entry : dialogTable) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}
