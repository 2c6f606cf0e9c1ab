#include "app/watchpoint_command.h"

#include "app/value_dialogs.h"
#include "flash/flash_target.h"
#include "link/window_watchpoint.h"
#include "resources/resource_ids.h"

// Cancel arms nothing; the dialog shows the last address asked for.
void setWatchpointFromDialog(FlashTarget& target, const SymbolTable* symbols)
{
    uint16_t address = 0;
    if (!askForAddress(DialogSetWatchpoint, target.watchpoint.address, symbols, address)) return;
    armWindowWatchpoint(target, address, WindowWatchpointSize);
}
