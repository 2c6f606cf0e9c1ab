// Notices as a Linux window manager frames them: one of buttons alone also
// shows its caption in its body, wide enough for it, the port notice's text
// fits its control whatever device it names, and so do the Info dialog's
// lines.
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/qt/qt_dialog.h"
#include "qt_fixture.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"

namespace {
class QtNoticeBody : public QtWindowTest {};

// The labels of a dialog, in the order it made them.
QList<QLabel*> labelsOf(QtDialog& dialog) { return dialog.findChildren<QLabel*>(); }

void expectCaptionShownAndWhole(QtDialog& dialog, const char* caption)
{
    const QList<QLabel*> labels = labelsOf(dialog);
    ASSERT_EQ(labels.size(), 1) << caption;
    const QLabel* body = labels.front();
    EXPECT_EQ(body->text().toStdString(), caption);
    EXPECT_TRUE(dialog.rect().contains(body->geometry())) << caption;
    EXPECT_LE(body->fontMetrics().horizontalAdvance(body->text()), body->width()) << caption;
    const QWidget* ok = dialog.item(ControlOk);
    EXPECT_FALSE(body->geometry().intersects(ok->geometry())) << caption;
    EXPECT_TRUE(dialog.rect().contains(ok->geometry())) << caption;
}

TEST_F(QtNoticeBody, ANoticeOfButtonsAloneShowsItsCaption)
{
    for (const int id : {DialogDownloadDone, DialogProgramDeleted, DialogParameterBlockDeleted}) {
        const DialogTemplate* notice = findDialogTemplate(id);
        ASSERT_NE(notice, nullptr);
        QtDialog dialog(*notice, noticeDialogProc, nullptr, qt->clientWidget());
        expectCaptionShownAndWhole(dialog, notice->caption);
    }
    // A notice with a text of its own, and a value dialog, get none.
    for (const int id : {DialogDownloadError, DialogMemory}) {
        QtDialog dialog(*findDialogTemplate(id), noticeDialogProc, nullptr, qt->clientWidget());
        EXPECT_EQ(labelsOf(dialog).size(), id == DialogMemory ? 0 : 1) << id;
    }
}

TEST_F(QtNoticeBody, ACaptionWiderThanTheNoticeWidensItAndKeepsItsButtonCentred)
{
    const DialogControl ok[] = {{ControlOk, ControlKind::DefaultButton, "OK", 75, 22, 50, 14, 0}};
    const char* caption = "Programm successfully deleted, and a good deal more said about it than fits";
    const DialogTemplate narrow{999, caption, 0, 0, 204, 59, "MS Sans Serif", 8, ok, 1};
    QtDialog dialog(narrow, noticeDialogProc, nullptr, qt->clientWidget());
    expectCaptionShownAndWhole(dialog, caption);
    // The button stands where it stood from the middle with a short caption.
    const DialogTemplate shortCaption{999, "Deleted", 0, 0, 204, 59, "MS Sans Serif", 8, ok, 1};
    QtDialog plain(shortCaption, noticeDialogProc, nullptr, qt->clientWidget());
    EXPECT_GT(dialog.width(), plain.width());
    const auto offCentre = [](QtDialog& d) { return d.item(ControlOk)->geometry().center().x() - d.width() / 2; };
    EXPECT_NEAR(offCentre(dialog), offCentre(plain), 1);
}

TEST_F(QtNoticeBody, TheInfoDialogsLinesFitTheirControls)
{
    QtDialog dialog(*findDialogTemplate(DialogAbout), noticeDialogProc, nullptr, qt->clientWidget());
    const QList<QLabel*> labels = labelsOf(dialog);
    int lines = 0;
    for (const QLabel* label : labels) {
        if (label->text().isEmpty()) continue; // the icon
        ++lines;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
        EXPECT_LE(label->fontMetrics().height(), label->height()) << label->text().toStdString();
    }
    EXPECT_EQ(lines, 2);
}

TEST_F(QtNoticeBody, ThePortNoticesTextFitsItsControl)
{
    const char* const texts[] = {
        nullptr, // COM1, the template's own text
        "/dev/ttyUSB0 couldn't be opened. The program will be terminated. Please check that /dev/ttyUSB0 exists "
        "and is not in use by another program.",
        "/dev/pts/12 couldn't be opened. The program will be terminated. Please check that /dev/pts/12 exists "
        "and is not in use by another program.",
    };
    for (const char* text : texts) {
        QtDialog dialog(*findDialogTemplate(DialogPortError), noticeDialogProc, text, qt->clientWidget());
        noticeDialogProc(dialogHandle(&dialog), DialogEvent::Init, 0);
        const auto* label = static_cast<QLabel*>(dialog.item(ControlNoticeText));
        ASSERT_NE(label, nullptr);
        if (text != nullptr) {
            EXPECT_EQ(label->text().toStdString(), text);
        }
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
        EXPECT_TRUE(dialog.rect().contains(label->geometry()));
        EXPECT_FALSE(label->geometry().intersects(dialog.item(ControlOk)->geometry()));
    }
}
} // namespace
