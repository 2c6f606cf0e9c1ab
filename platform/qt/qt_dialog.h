#pragma once
// A modal dialog built from its template: the controls at their places in
// dialog units, the default button, and the procedure that drives it. A
// notice of buttons alone also shows its caption in its body, since window
// managers cut captions short.

#include <QDialog>
#include <QPushButton>
#include <vector>

#include "platform/platform.h"
#include "resources/dialogs.h"

class QtDialog final : public QDialog {
public:
    // `owner` is the main window's client area, or null when there is none;
    // the template's position counts from its top-left corner.
    QtDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure,
             const char* parameter, QWidget* owner);

    // Gives the procedure Init, then runs modally until it ends the dialog;
    // returns the value given to end.
    int run();
    void end(int result);

    const char* parameter() const;
    // The control with `id`: for the id the static texts share, the first.
    QWidget* item(int id) const;
    void setItemText(int id, const char* text);
    int getItemText(int id, char* buffer, int size) const;
    void focusItem(int id);

protected:
    // Escape and the close box: the procedure gets Cancel and decides.
    void reject() override;

private:
    struct Control {
        int id;
        QWidget* widget;
    };

    QWidget* makeControl(const DialogControl& control);
    void command(int id);

    DialogProcedure procedure_;
    const char* parameter_;
    QSize baseUnits_;
    std::vector<Control> controls_;
    QPushButton* defaultButton_ = nullptr;
    bool ended_ = false;
};

// The handle the dialog's procedure is given, and back.
DialogHandle dialogHandle(QtDialog* dialog);
QtDialog* dialogFromHandle(DialogHandle handle);
