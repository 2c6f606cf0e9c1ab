#pragma once
// The dialogs through which the user types hexadecimal addresses and values
// into the target state. Each shows the field's current value, stores the
// entry on OK and nothing on Cancel.

#include "platform/platform.h"

bool memoryDialogProc(DialogHandle dialog, DialogEvent event, int controlId);     // dumpAddress
bool breakpointDialogProc(DialogHandle dialog, DialogEvent event, int controlId); // breakpointAddress
bool bankDialogProc(DialogHandle dialog, DialogEvent event, int controlId);       // bankValue
bool writeByteDialogProc(DialogHandle dialog, DialogEvent event, int controlId);  // writeAddress, writeValue
