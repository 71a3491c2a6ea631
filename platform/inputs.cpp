#include "platform/inputs.h"

#include "platform/cursors.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>
#include <limits>

namespace platform {

namespace {

// How far in from a radio group's frame its caption and items stand.
constexpr int Inset = 8;

// What a one-line box takes of a pasted or dropped text: the text up to its
// first CR, LF or NUL.
QString FirstLine(const QString &text)
{
    const auto end = std::find_if(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.isNull();
    });
    return text.left(end - text.begin());
}

} // namespace

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent)
{}

void TRadioGroup::setItems(const QStringList &items)
{
    qDeleteAll(buttons_);
    buttons_.clear();
    items_ = items;
    for (int i = 0; i < items_.size(); ++i) {
        auto *button = new QRadioButton(items_.at(i), this);
        button->installEventFilter(this);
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
    // Tab reaches the selected item, or the first while none is selected;
    // a click reaches any.
    const int tabStop = index >= 0 && index < buttons_.size() ? index : 0;
    for (int i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(i == index);
        buttons_[i]->setAutoExclusive(true);
        buttons_[i]->setFocusPolicy(i == tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool TRadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        const qsizetype from = buttons_.indexOf(watched);
        int step = 0;
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right)
            step = 1;
        else if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left)
            step = -1;
        if (step != 0 && from >= 0 && !(key->modifiers() & Qt::AltModifier)) {
            moveChoice(static_cast<int>(from), step);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void TRadioGroup::moveChoice(int from, int step)
{
    // The arrows go round: down from the last item to the first.
    const int n = static_cast<int>(buttons_.size());
    for (int i = 1; i <= n; ++i) {
        QRadioButton *next = buttons_[((from + step * i) % n + n) % n];
        if (next->isEnabled() && next->isVisibleTo(this)) {
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            next->click();
            return;
        }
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

int TRadioGroup::captionHeight() const
{
    const QString caption = title();
    if (caption.isEmpty())
        return fontMetrics().height();
    return fontMetrics().boundingRect(QRect(), Qt::TextSingleLine, caption).height();
}

void TRadioGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int line = captionHeight();
    // A light line beside a dark one: it shows on a pale ground and a dark.
    QRect light(1, line / 2, width() - 1, height() - line / 2);
    DrawFrame(painter, light, Qt::white, Qt::white, 1);
    QRect dark(0, line / 2 - 1, width() - 1, height() - line / 2);
    DrawFrame(painter, dark, QColor(128, 128, 128), QColor(128, 128, 128), 1);
    // The caption on the ground, over the top line, with a little room on
    // either side.
    const QString caption = title();
    if (caption.isEmpty())
        return;
    const QRect place(Inset, 0, fontMetrics().horizontalAdvance(caption), line);
    painter.fillRect(place.adjusted(-2, 0, 2, 0), palette().color(backgroundRole()));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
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
    // Items share the height inside the frame below the caption evenly,
    // one column.
    const int top = captionHeight() + 1;
    const int height = this->height() - top - 4;
    const int n = static_cast<int>(buttons_.size());
    for (int i = 0; i < n; ++i) {
        const int y = top + height * i / n;
        const int h = height * (i + 1) / n - height * i / n;
        buttons_[i]->setGeometry(Inset, y, width() - Inset - 2, h);
    }
}

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    // The box draws its own border, not the style's frame.
    setFrame(false);
    setSingleBorder(true);
    connect(this, &QLineEdit::textChanged, this, [this] { Fire(OnChange, this); });
}

void TEdit::setSingleBorder(bool single)
{
    if (single == singleBorder_)
        return;
    singleBorder_ = single;
    // The text stays clear of the border.
    const int margin = single ? 1 : 0;
    setTextMargins(margin, margin, margin, margin);
    update();
}

void TEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!singleBorder_)
        return;
    QPainter painter(this);
    QRect area = rect();
    DrawFrame(painter, area, Qt::black, Qt::black, 1);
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
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert, where it pastes, pastes the X11 selection.
        const bool selection =
            event->key() == Qt::Key_Insert && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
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

void TEdit::paste()
{
    pasteFrom(QClipboard::Clipboard);
}

void TEdit::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString line = FirstLine(QGuiApplication::clipboard()->text(mode));
    if (!line.isEmpty() || hasSelectedText())
        insert(line);
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    const QString pasteLabel = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == pasteLabel) {
            disconnect(action, nullptr, this, nullptr);
            connect(action, &QAction::triggered, this, &TEdit::paste);
        }
    }
    DropRefusedShortcuts(menu, this, OnKeyPress);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the X11 selection where its press put the caret.
    if (event->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::dropEvent(QDropEvent *event)
{
    const QString text = event->mimeData()->text();
    const QString line = FirstLine(text);
    if (line.size() == text.size()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // The same drop, carrying the first line only.
    QMimeData kept;
    kept.setText(line);
    QDropEvent drop(event->position(), event->possibleActions(), &kept, event->buttons(), event->modifiers());
    drop.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&drop);
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

} // namespace platform
