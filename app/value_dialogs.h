#pragma once
// The dialogs through which the user types hexadecimal addresses and values
// into the target state. Each shows the field's current value, stores the
// entry on OK and nothing on Cancel.

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct SymbolTable;
struct TargetState;

// A dialog procedure with the state it shows and stores into.
using ValueDialogProcedure = bool (*)(TargetState& state, DialogHandle dialog, DialogEvent event, int controlId);

bool memoryDialogProc(TargetState& state, DialogHandle dialog, DialogEvent event, int controlId);     // dumpAddress
bool breakpointDialogProc(TargetState& state, DialogHandle dialog, DialogEvent event, int controlId); // breakpointAddress
bool bankDialogProc(TargetState& state, DialogHandle dialog, DialogEvent event, int controlId);       // bankValue
bool writeByteDialogProc(TargetState& state, DialogHandle dialog, DialogEvent event, int controlId);  // writeAddress, writeValue

// The BreakPoint dialog with the program's symbols: OK takes a symbol,
// "name+offset" (hexadecimal offset) or a hexadecimal address, a symbol
// first; an empty entry is 0. Any other entry stores nothing, is left in
// `refused`, and ends the dialog with EntryRefused.
constexpr int EntryRefused = 3;
bool symbolicBreakpointDialogProc(TargetState& state, const SymbolTable& symbols, std::string& refused,
                                  DialogHandle dialog, DialogEvent event, int controlId);

// Notice 142: the refused entry is no symbol and no address.
void showRefusedEntry(const std::string& refused);

// A dialog in the BreakPoint dialog's layout that asks for an address or,
// with `symbols`, a symbol, showing `shown` first; a refused entry gets its
// notice. True with the address on OK.
bool askForAddress(int dialogId, uint16_t shown, const SymbolTable* symbols, uint16_t& address);
