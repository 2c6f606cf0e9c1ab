#include "platform/qt/qt_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/qt/qt_dialog_font.h"
#include "platform/qt/qt_icons.h"
#include "resources/resource_ids.h"

namespace {
// Dialog units to pixels, rounded as the dialog manager of old does.
int horizontalPixels(int units, QSize baseUnits) { return (units * baseUnits.width() + 2) / 4; }
int verticalPixels(int units, QSize baseUnits) { return (units * baseUnits.height() + 4) / 8; }

QLabel* makeText(const char* text, Qt::Alignment alignment)
{
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    return label;
}

// Dialog units around the caption's line in a notice's body.
constexpr int CaptionMargin = 7;
constexpr int CaptionTop = 6;
constexpr int CaptionGap = 4;

// A notice of buttons alone tells what it has to say in its caption only,
// which a window manager may cut short.
bool hasBody(const DialogTemplate& dialogTemplate)
{
    for (int i = 0; i < dialogTemplate.controlCount; ++i) {
        const ControlKind kind = dialogTemplate.controls[i].kind;
        if (kind != ControlKind::DefaultButton && kind != ControlKind::Button) return true;
    }
    return false;
}
} // namespace

QtDialog::QtDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure,
                   const char* parameter, QWidget* owner)
    : QDialog(owner), procedure_(procedure), parameter_(parameter)
{
    setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    setFont(dialogFont(dialogTemplate.fontName, dialogTemplate.fontSize));
    baseUnits_ = dialogBaseUnits(font());
    int width = horizontalPixels(dialogTemplate.width, baseUnits_);
    int height = verticalPixels(dialogTemplate.height, baseUnits_);
    // Such a notice shows its caption in its body as well, on one line above
    // the buttons, the dialog widened for it and its buttons kept centred.
    QPoint shift;
    QLabel* caption = nullptr;
    if (!hasBody(dialogTemplate)) {
        caption = makeText(dialogTemplate.caption, Qt::AlignHCenter | Qt::AlignTop);
        caption->setWordWrap(false);
        caption->setParent(this);
        const QFontMetrics metrics = caption->fontMetrics();
        const int margin = horizontalPixels(CaptionMargin, baseUnits_);
        const int wanted = metrics.horizontalAdvance(caption->text()) + 2 * margin;
        if (wanted > width) {
            shift.setX((wanted - width) / 2);
            width = wanted;
        }
        const int top = verticalPixels(CaptionTop, baseUnits_);
        caption->setGeometry(margin, top, width - 2 * margin, metrics.height());
        int firstControlTop = height;
        for (int i = 0; i < dialogTemplate.controlCount; ++i) {
            firstControlTop = std::min(firstControlTop, verticalPixels(dialogTemplate.controls[i].y, baseUnits_));
        }
        const int below = top + metrics.height() + verticalPixels(CaptionGap, baseUnits_);
        if (firstControlTop < below) {
            shift.setY(below - firstControlTop);
            height += shift.y();
        }
    }
    setFixedSize(width, height);
    // Centred on the main window, as a window manager would place it.
    if (owner != nullptr) move(owner->window()->frameGeometry().center() - QPoint(width / 2, height / 2));
    for (int i = 0; i < dialogTemplate.controlCount; ++i) {
        const DialogControl& control = dialogTemplate.controls[i];
        QWidget* widget = makeControl(control);
        widget->setParent(this);
        widget->setGeometry(horizontalPixels(control.x, baseUnits_) + shift.x(),
                            verticalPixels(control.y, baseUnits_) + shift.y(),
                            horizontalPixels(control.width, baseUnits_),
                            verticalPixels(control.height, baseUnits_));
        if (control.kind == ControlKind::Icon) widget->resize(widget->sizeHint());
        controls_.push_back({control.id, widget});
    }
    if (caption != nullptr) controls_.push_back({ControlStatic, caption});
}

QWidget* QtDialog::makeControl(const DialogControl& control)
{
    switch (control.kind) {
    case ControlKind::DefaultButton:
    case ControlKind::Button: {
        auto* button = new QPushButton(QString::fromUtf8(control.text));
        const int id = control.id;
        connect(button, &QPushButton::clicked, this, [this, id] { command(id); });
        if (control.kind == ControlKind::DefaultButton) {
            button->setDefault(true);
            defaultButton_ = button;
        }
        return button;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(QString::fromUtf8(control.text));
        edit->setMaxLength(std::numeric_limits<int>::max());
        return edit;
    }
    case ControlKind::Text:
        return makeText(control.text, Qt::AlignLeft | Qt::AlignTop);
    case ControlKind::CenteredSunkenText: {
        QLabel* label = makeText(control.text, Qt::AlignHCenter | Qt::AlignTop);
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        return label;
    }
    case ControlKind::Icon: {
        auto* label = new QLabel;
        label->setPixmap(iconPixmap(control.iconId));
        return label;
    }
    }
    return new QWidget;
}

int QtDialog::run()
{
    if (procedure_(dialogHandle(this), DialogEvent::Init, 0) && defaultButton_ != nullptr) {
        defaultButton_->setFocus();
    }
    // A procedure may end the dialog before it is ever shown.
    return ended_ ? result() : exec();
}

void QtDialog::end(int result)
{
    ended_ = true;
    done(result);
}

const char* QtDialog::parameter() const { return parameter_; }

QWidget* QtDialog::item(int id) const
{
    for (const Control& control : controls_) {
        if (control.id == id) return control.widget;
    }
    return nullptr;
}

// Buttons, edits and labels all keep their text in the property "text".
void QtDialog::setItemText(int id, const char* text)
{
    if (QWidget* widget = item(id)) widget->setProperty("text", QString::fromUtf8(text));
}

int QtDialog::getItemText(int id, char* buffer, int size) const
{
    if (size <= 0) return 0;
    QByteArray text;
    if (const QWidget* widget = item(id)) text = widget->property("text").toString().toUtf8();
    const int count = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.constData(), static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}

void QtDialog::focusItem(int id)
{
    if (QWidget* widget = item(id)) widget->setFocus();
}

void QtDialog::reject() { command(DialogCancel); }

void QtDialog::command(int id) { procedure_(dialogHandle(this), DialogEvent::Command, id); }

// The core never looks inside a handle; it stands for the dialog object.
DialogHandle dialogHandle(QtDialog* dialog) { return reinterpret_cast<DialogHandle>(dialog); }

QtDialog* dialogFromHandle(DialogHandle handle) { return reinterpret_cast<QtDialog*>(handle); }
