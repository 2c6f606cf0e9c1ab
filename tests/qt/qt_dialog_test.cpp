// Dialogs built from their templates, driven by a procedure, used through
// the keyboard and the mouse while they run modally.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/qt/qt_dialog.h"
#include "qt_fixture.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"

namespace {
constexpr int dialogIds[] = {
    DialogAbout,         DialogMemory,       DialogBreakpoint, DialogDownloadDone,
    DialogMemoryBank,    DialogProgramDeleted, DialogDownloadError, DialogWriteByte,
    DialogPortError,     DialogParameterBlockDeleted, DialogEraseError, DialogFileError,
    DialogUploadError,
};

using Interaction = std::function<void(QtDialog& dialog)>;

// What the test procedure read from the edit on OK.
std::string entered;

// Runs a dialog and, once it is up, lets `interact` use it as a user would.
// Whatever `interact` leaves open is cancelled, so a failing case never hangs.
int runWith(int dialogId, DialogProcedure procedure, const char* parameter, Interaction interact)
{
    QTimer::singleShot(0, [interact] {
        auto* dialog = dynamic_cast<QtDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog is open";
            return;
        }
        // The offscreen platform has no window manager to activate it.
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }));
        interact(*dialog);
        if (dialog->isVisible()) dialog->done(-2);
    });
    return platform().runDialog(dialogId, procedure, parameter);
}

class QtDialogTest : public QtWindowTest {
protected:
    void SetUp() override
    {
        QtWindowTest::SetUp();
        showAndActivate();
    }
};

// Shows "1F" in the address edit, reads it back on OK.
bool addressDialogProc(DialogHandle dialog, DialogEvent event, int controlId)
{
    if (event == DialogEvent::Init) {
        platform().setItemText(dialog, ControlAddressEdit, "1F");
        platform().focusItem(dialog, ControlAddressEdit);
        return false;
    }
    if (controlId == DialogOk) {
        char text[25];
        platform().getItemText(dialog, ControlAddressEdit, text, sizeof text);
        entered = text;
    }
    platform().endDialog(dialog, controlId);
    return true;
}

TEST_F(QtDialogTest, EveryTemplateGivesItsCaptionAndControlsOwnedByTheMainWindow)
{
    for (const int id : dialogIds) {
        const DialogTemplate* dialogTemplate = findDialogTemplate(id);
        ASSERT_NE(dialogTemplate, nullptr) << id;
        const int result = runWith(id, noticeDialogProc, nullptr, [&](QtDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), dialogTemplate->caption);
            EXPECT_EQ(dialog.parentWidget()->window(), qt->mainWindow());
            for (int i = 0; i < dialogTemplate->controlCount; ++i) {
                const DialogControl& control = dialogTemplate->controls[i];
                const QWidget* widget = dialog.item(control.id);
                ASSERT_NE(widget, nullptr) << id << " control " << control.id;
                EXPECT_TRUE(dialog.rect().contains(widget->geometry())) << id << " control " << control.id;
                if (control.kind == ControlKind::DefaultButton) {
                    EXPECT_TRUE(dynamic_cast<const QPushButton*>(widget)->isDefault()) << id;
                }
                if (control.kind != ControlKind::Icon && control.id != ControlStatic) {
                    EXPECT_EQ(widget->property("text").toString().toStdString(), control.text) << id;
                }
            }
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(result, DialogCancel) << id;
    }
}

TEST_F(QtDialogTest, ProcedureSeesTheUsersEntryAndButton)
{
    const std::string thirtyDigits(30, '7');
    struct Case {
        const char* name;
        Interaction interact;
        int result;
        std::string entered;
    };
    const Case cases[] = {
        {"type and press Enter",
         [](QtDialog& dialog) {
             auto* edit = static_cast<QLineEdit*>(dialog.item(ControlAddressEdit));
             EXPECT_EQ(edit->text(), "1F");
             edit->selectAll();
             QTest::keyClicks(edit, "2a00");
             QTest::keyClick(edit, Qt::Key_Return);
         },
         DialogOk, "2a00"},
        {"click OK",
         [](QtDialog& dialog) { QTest::mouseClick(dialog.item(ControlOk), Qt::LeftButton); },
         DialogOk, "1F"},
        {"a long entry is read as far as the buffer holds",
         [&](QtDialog& dialog) {
             auto* edit = static_cast<QLineEdit*>(dialog.item(ControlAddressEdit));
             edit->selectAll();
             QTest::keyClicks(edit, QString::fromStdString(thirtyDigits));
             EXPECT_EQ(edit->text().size(), 30) << "no length limit";
             QTest::mouseClick(dialog.item(ControlOk), Qt::LeftButton);
         },
         DialogOk, std::string(24, '7')},
        {"click Abbrechen",
         [](QtDialog& dialog) { QTest::mouseClick(dialog.item(ControlCancel), Qt::LeftButton); },
         DialogCancel, ""},
        {"press Escape",
         [](QtDialog& dialog) {
             QTest::keyClicks(dialog.item(ControlAddressEdit), "55");
             QTest::keyClick(dialog.item(ControlAddressEdit), Qt::Key_Escape);
         },
         DialogCancel, ""},
        {"close box", [](QtDialog& dialog) { dialog.close(); }, DialogCancel, ""},
    };
    for (const Case& c : cases) {
        entered.clear();
        EXPECT_EQ(runWith(DialogMemory, addressDialogProc, nullptr, c.interact), c.result) << c.name;
        EXPECT_EQ(entered, c.entered) << c.name;
    }
}

// What the focusing procedure answers to Init.
bool initAnswer = false;

TEST_F(QtDialogTest, FocusGoesWhereTheProcedurePutItUnlessItAnswersTrue)
{
    // The Write Byte dialog starts in "Value", below "Address".
    const DialogProcedure valueFirst = [](DialogHandle dialog, DialogEvent event, int controlId) {
        if (event == DialogEvent::Init) {
            platform().focusItem(dialog, ControlValueEdit);
            return initAnswer;
        }
        platform().endDialog(dialog, controlId);
        return true;
    };
    for (const auto& [answer, focused] : {std::pair{false, ControlValueEdit}, std::pair{true, ControlOk}}) {
        initAnswer = answer;
        runWith(DialogWriteByte, valueFirst, nullptr, [focused](QtDialog& dialog) {
            EXPECT_EQ(QApplication::focusWidget(), dialog.item(focused));
        });
    }
}

TEST_F(QtDialogTest, NoticeShowsItsParameterText)
{
    const int result = runWith(DialogFileError, noticeDialogProc, "line 3: bad checksum", [](QtDialog& dialog) {
        EXPECT_EQ(static_cast<QLabel*>(dialog.item(ControlNoticeText))->text(), "line 3: bad checksum");
        EXPECT_STREQ(platform().dialogParameter(dialogHandle(&dialog)), "line 3: bad checksum");
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    EXPECT_EQ(result, DialogOk);
}

TEST_F(QtDialogTest, DialogEndedOnInitIsNeverShown)
{
    const DialogProcedure endAtOnce = [](DialogHandle dialog, DialogEvent, int) {
        platform().endDialog(dialog, 7);
        return true;
    };
    EXPECT_EQ(platform().runDialog(DialogAbout, endAtOnce, nullptr), 7);
    EXPECT_EQ(platform().runDialog(12345, noticeDialogProc, nullptr), -1);
}
} // namespace
