// The value dialogs in the real window: what they show, where the cursor
// starts, and what OK and Cancel leave in the target state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/value_dialogs.h"
#include "link/target_state.h"
#include "platform/qt/qt_dialog.h"
#include "resources/resource_ids.h"
#include "tests/window/offscreen_window.h"

namespace {
QLineEdit* edit(QtDialog& dialog, int id) { return static_cast<QLineEdit*>(dialog.item(id)); }

class ValueDialogsInTheWindow : public OffscreenWindow {
protected:
    // Runs the dialog; once it is up, `user` works it through the keyboard.
    int run(int id, ValueDialogProcedure procedure, const std::function<void(QtDialog&)>& user)
    {
        QTimer::singleShot(0, [user] {
            auto* dialog = dynamic_cast<QtDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }));
            user(*dialog);
            if (dialog->isVisible()) dialog->done(-2);
        });
        return offscreenPlatform().runDialog(
            id, [this, procedure](DialogHandle dialog, DialogEvent event, int controlId) {
                return procedure(ts, dialog, event, controlId);
            },
            nullptr);
    }

    TargetState& ts = target_.targetState;
};

TEST_F(ValueDialogsInTheWindow, WriteByteStartsInValueAndStoresOnEnter)
{
    ts.writeAddress[0] = 0x20;
    ts.writeValue[1] = 0x7F;
    QString shownAddress, shownValue;
    bool cursorInValue = false;
    const int result = run(DialogWriteByte, writeByteDialogProc, [&](QtDialog& dialog) {
        shownAddress = edit(dialog, ControlAddressEdit)->text();
        shownValue = edit(dialog, ControlValueEdit)->text();
        cursorInValue = QApplication::focusWidget() == edit(dialog, ControlValueEdit);
        edit(dialog, ControlValueEdit)->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), "1ab");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, DialogOk);
    EXPECT_EQ(shownAddress, "2000");
    EXPECT_EQ(shownValue, "7F");
    EXPECT_TRUE(cursorInValue);
    EXPECT_EQ(ts.writeValue[0], 0x01);
    EXPECT_EQ(ts.writeValue[1], 0xAB);
    EXPECT_EQ(ts.writeAddress[0], 0x20);
}

TEST_F(ValueDialogsInTheWindow, EscapeStoresNothing)
{
    ts.dumpAddress[0] = 0x12;
    ts.dumpAddress[1] = 0x34;
    QString shown;
    const int result = run(DialogMemory, memoryDialogProc, [&](QtDialog& dialog) {
        shown = edit(dialog, ControlAddressEdit)->text();
        QTest::keyClicks(QApplication::focusWidget(), "FFFF");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(result, DialogCancel);
    EXPECT_EQ(shown, "1234");
    EXPECT_EQ(ts.dumpAddress[0], 0x12);
    EXPECT_EQ(ts.dumpAddress[1], 0x34);
}
} // namespace
