#include "platform/inputs.h"

#include "platform/cursors.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QRadioButton>
#include <algorithm>

namespace platform {

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent)
{}

void TRadioGroup::setItems(const QStringList &items)
{
    qDeleteAll(buttons_);
    buttons_.clear();
    items_ = items;
    for (int i = 0; i < items_.size(); ++i) {
        auto *button = new QRadioButton(items_.at(i), this);
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QRadioButton::clicked, this, [this, i] {
            setItemIndex(i);
            Fire(OnClick, this);
        });
        buttons_.append(button);
        button->show();
    }
    // An index given before the items (the form sets it so) holds for them.
    setItemIndex(itemIndex_);
    applyColors();
    placeButtons();
}

void TRadioGroup::setItemIndex(int index)
{
    itemIndex_ = std::max(index, -1);
    for (int i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(i == index);
        buttons_[i]->setAutoExclusive(true);
    }
}

int TRadioGroup::itemIndex() const
{
    return itemIndex_ < items_.size() ? itemIndex_ : -1;
}

QString TRadioGroup::itemText() const
{
    return items_.value(itemIndex());
}

void TRadioGroup::setColor(const QColor &color)
{
    color_ = color;
    applyColors();
}

void TRadioGroup::setFontColor(const QColor &color)
{
    fontColor_ = color;
    applyColors();
}

QRadioButton *TRadioGroup::button(int index) const
{
    return buttons_.value(index);
}

void TRadioGroup::applyColors()
{
    QPalette palette = this->palette();
    if (color_.isValid()) {
        palette.setColor(QPalette::Window, color_);
        setAutoFillBackground(true);
    }
    if (fontColor_.isValid()) {
        palette.setColor(QPalette::WindowText, fontColor_);
        palette.setColor(QPalette::ButtonText, fontColor_);
    }
    setPalette(palette);
    for (QRadioButton *button : std::as_const(buttons_))
        button->setPalette(palette);
}

void TRadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    placeButtons();
}

void TRadioGroup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        placeButtons();
    QGroupBox::changeEvent(event);
}

void TRadioGroup::placeButtons()
{
    if (buttons_.isEmpty())
        return;
    // Items share the height below the caption evenly, one column.
    const int top = fontMetrics().height();
    const int height = this->height() - top - 4;
    const int n = static_cast<int>(buttons_.size());
    for (int i = 0; i < n; ++i) {
        const int y = top + height * i / n;
        const int h = height * (i + 1) / n - height * i / n;
        buttons_[i]->setGeometry(8, y, width() - 12, h);
    }
}

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { Fire(OnChange, this); });
}

void TEdit::setFontColor(const QColor &color)
{
    fontColor_ = color;
    applyColors();
}

void TEdit::setColor(const QColor &color)
{
    color_ = color;
    applyColors();
}

void TEdit::applyColors()
{
    SetEditColors(this, fontColor_, color_);
}

void TEdit::setCursorIndex(int index)
{
    SetControlCursor(this, index);
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (const auto typed = FilterKeyPress(this, event, OnKeyPress)) {
        if (!typed->isEmpty() && !isReadOnly())
            insert(*typed);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!OnKeyPress || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // What the input method commits goes through the filter as typed keys do.
    QString kept;
    for (const QChar typed : event->commitString()) {
        QChar key = typed;
        Fire(OnKeyPress, this, key);
        if (key.isPrint())
            kept += key;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The box is left when the focus moves on within its window; a message
    // box or another window taking the activation leaves the focus here.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        Fire(OnExit, this);
}

} // namespace platform
