#include <gtest/gtest.h>

#include <string>

#include "app/value_dialogs.h"
#include "link/target_state.h"
#include "resources/resource_ids.h"
#include "tests/support/scripted_platform.h"

namespace {
class ValueDialogs : public ::testing::Test {
protected:
    // The procedure on this test's target state.
    DialogProcedure on(ValueDialogProcedure procedure)
    {
        return [this, procedure](DialogHandle dialog, DialogEvent event, int controlId) {
            return procedure(state, dialog, event, controlId);
        };
    }

    // Opens the dialog with the user typing `entry` into edit 1003, then OK or Cancel.
    DialogRecord open(int id, ValueDialogProcedure procedure, const std::string& entry, int button = DialogOk)
    {
        platform.answerNextDialog({{{ControlAddressEdit, entry}}, button});
        platform.runDialog(id, on(procedure), nullptr);
        return platform.dialogs.back();
    }

    ScriptedPlatform platform;
    TargetState state{};
};

TEST_F(ValueDialogs, MemoryDialogShowsAndStoresSixteenBits)
{
    EXPECT_EQ(open(DialogMemory, memoryDialogProc, "-1").shown[ControlAddressEdit], "0");
    EXPECT_EQ(open(DialogMemory, memoryDialogProc, "12345").shown[ControlAddressEdit], "FFFF");
    EXPECT_EQ(open(DialogMemory, memoryDialogProc, "", DialogCancel).shown[ControlAddressEdit], "2345");
    EXPECT_EQ(platform.dialogs.back().result, DialogCancel);
    EXPECT_EQ(platform.dialogs.back().focusedItem, ControlAddressEdit);
}

TEST_F(ValueDialogs, BreakpointDialogKeepsThirtyTwoSignedBits)
{
    open(DialogBreakpoint, breakpointDialogProc, "-1");
    EXPECT_EQ(state.breakpointAddress, -1);
    EXPECT_EQ(open(DialogBreakpoint, breakpointDialogProc, "123456789").shown[ControlAddressEdit],
              "FFFFFFFF");
    EXPECT_EQ(state.breakpointAddress, INT32_MAX);
    EXPECT_EQ(open(DialogBreakpoint, breakpointDialogProc, "0").shown[ControlAddressEdit], "7FFFFFFF");
}

TEST_F(ValueDialogs, OnlyTheFirst24CharactersCount)
{
    // 23 zeros and a 1 are read; the characters after them are not.
    open(DialogMemoryBank, bankDialogProc, std::string(23, '0') + "1" + "234567");
    EXPECT_EQ(state.bankValue[0], 0x00);
    EXPECT_EQ(state.bankValue[1], 0x01);
}

TEST_F(ValueDialogs, WriteByteFillsValueFirstAndStartsInValue)
{
    state.writeAddress[0] = 0x20;
    state.writeValue[1] = 0x7F;
    platform.answerNextDialog({{{ControlAddressEdit, "3000"}, {ControlValueEdit, "1234"}}, DialogOk});
    EXPECT_EQ(platform.runDialog(DialogWriteByte, on(writeByteDialogProc), nullptr), DialogOk);
    const DialogRecord& record = platform.dialogs.back();
    EXPECT_EQ(record.shown.at(ControlAddressEdit), "2000");
    EXPECT_EQ(record.shown.at(ControlValueEdit), "7F");
    EXPECT_EQ(record.focusedItem, ControlValueEdit);
    EXPECT_EQ(state.writeAddress[0], 0x30);
    EXPECT_EQ(state.writeValue[0], 0x12);
    EXPECT_EQ(state.writeValue[1], 0x34);
}
} // namespace
