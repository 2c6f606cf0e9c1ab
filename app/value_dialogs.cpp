#include "app/value_dialogs.h"

#include "app/hex_entry.h"
#include "link/target_state.h"
#include "resources/resource_ids.h"
#include "symbols/symbol_table.h"

namespace {
constexpr int EntryBufferSize = 25; // the first 24 characters count
constexpr int NameEntryBufferSize = 256; // a symbol's name counts whole

void showValue(DialogHandle dialog, int itemId, uint32_t value)
{
    char text[EntryBufferSize];
    formatHexEntry(value, text);
    platform().setItemText(dialog, itemId, text);
}

int32_t readEntry(DialogHandle dialog, int itemId)
{
    char text[EntryBufferSize];
    platform().getItemText(dialog, itemId, text, EntryBufferSize);
    return parseHexEntry(text);
}

// One field in edit 1003: shown on opening, stored on OK.
struct SingleField {
    uint32_t (*read)(const TargetState& ts);
    void (*store)(TargetState& ts, int32_t value);
};

bool runSingleField(const SingleField& field, TargetState& ts, DialogHandle dialog, DialogEvent event, int controlId)
{
    if (event == DialogEvent::Init) {
        showValue(dialog, ControlAddressEdit, field.read(ts));
        platform().focusItem(dialog, ControlAddressEdit);
        return false;
    }
    if (controlId == ControlOk) {
        field.store(ts, readEntry(dialog, ControlAddressEdit));
        platform().endDialog(dialog, DialogOk);
        return true;
    }
    if (controlId == ControlCancel) {
        platform().endDialog(dialog, DialogCancel);
        return true;
    }
    return false;
}

constexpr SingleField dumpAddressField{
    [](const TargetState& ts) { return readWordField(ts.dumpAddress); },
    [](TargetState& ts, int32_t value) { storeWordField(ts.dumpAddress, value); },
};
constexpr SingleField breakpointField{
    [](const TargetState& ts) { return static_cast<uint32_t>(ts.breakpointAddress); },
    [](TargetState& ts, int32_t value) { ts.breakpointAddress = value; },
};
constexpr SingleField bankField{
    [](const TargetState& ts) { return readWordField(ts.bankValue); },
    [](TargetState& ts, int32_t value) { storeWordField(ts.bankValue, value); },
};
} // namespace

bool memoryDialogProc(TargetState& ts, DialogHandle dialog, DialogEvent event, int controlId)
{
    return runSingleField(dumpAddressField, ts, dialog, event, controlId);
}

bool breakpointDialogProc(TargetState& ts, DialogHandle dialog, DialogEvent event, int controlId)
{
    return runSingleField(breakpointField, ts, dialog, event, controlId);
}

bool symbolicBreakpointDialogProc(TargetState& ts, const SymbolTable& symbols, std::string& refused,
                                  DialogHandle dialog, DialogEvent event, int controlId)
{
    if (event == DialogEvent::Command && controlId == ControlOk) {
        char text[NameEntryBufferSize];
        platform().getItemText(dialog, ControlAddressEdit, text, NameEntryBufferSize);
        if (const std::optional<uint16_t> address = resolveSymbol(symbols, text)) {
            ts.breakpointAddress = *address;
            platform().endDialog(dialog, DialogOk);
            return true;
        }
        if (!isWholeHexEntry(text) && !isBlankEntry(text)) {
            refused = text;
            platform().endDialog(dialog, EntryRefused);
            return true;
        }
    }
    return runSingleField(breakpointField, ts, dialog, event, controlId);
}

void showRefusedEntry(const std::string& refused)
{
    const std::string message = "\"" + refused + "\" is no symbol of the program and no hexadecimal address.";
    showNotice(DialogUnknownSymbol, message.c_str());
}

bool askForAddress(int dialogId, uint16_t shown, const SymbolTable* symbols, uint16_t& address)
{
    TargetState entry{};
    entry.breakpointAddress = shown;
    std::string refused;
    const int result = platform().runDialog(dialogId, [&](DialogHandle dialog, DialogEvent event, int controlId) {
        if (symbols == nullptr) return breakpointDialogProc(entry, dialog, event, controlId);
        return symbolicBreakpointDialogProc(entry, *symbols, refused, dialog, event, controlId);
    });
    if (result == EntryRefused) showRefusedEntry(refused);
    if (result != DialogOk) return false;
    address = static_cast<uint16_t>(entry.breakpointAddress);
    return true;
}

bool bankDialogProc(TargetState& ts, DialogHandle dialog, DialogEvent event, int controlId)
{
    return runSingleField(bankField, ts, dialog, event, controlId);
}

bool writeByteDialogProc(TargetState& ts, DialogHandle dialog, DialogEvent event, int controlId)
{
    if (event == DialogEvent::Init) {
        showValue(dialog, ControlValueEdit, readWordField(ts.writeValue));
        showValue(dialog, ControlAddressEdit, readWordField(ts.writeAddress));
        // The cursor starts in "Value", the field that changes most.
        platform().focusItem(dialog, ControlValueEdit);
        return false;
    }
    if (controlId == ControlOk) {
        storeWordField(ts.writeAddress, readEntry(dialog, ControlAddressEdit));
        storeWordField(ts.writeValue, readEntry(dialog, ControlValueEdit));
        platform().endDialog(dialog, DialogOk);
        return true;
    }
    if (controlId == ControlCancel) {
        platform().endDialog(dialog, DialogCancel);
        return true;
    }
    return false;
}
