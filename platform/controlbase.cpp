#include "platform/controlbase.h"

#include <QAction>
#include <QMenu>

namespace platform {

TMouseButton MouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

TShiftState ShiftStateOf(const QMouseEvent *event)
{
    return {event->modifiers(), event->buttons()};
}

void DrawFrame(QPainter &painter, QRect &rect, const QColor &topLeft, const QColor &bottomRight, int width)
{
    // One-pixel rectangles: filled where they meet what is repainted, where
    // lines would be drawn whole however little of them shows, and on whole
    // pixels at any scale.
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

void DrawBevel(QPainter &painter, QRect &rect, bool raised, int width)
{
    const QColor light(255, 255, 255);
    const QColor dark(128, 128, 128);
    DrawFrame(painter, rect, raised ? light : dark, raised ? dark : light, width);
}

void SetTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void SetEditColors(QWidget *widget, const QColor &text, const QColor &ground)
{
    QPalette palette = widget->palette();
    if (text.isValid())
        palette.setColor(QPalette::Text, text);
    if (ground.isValid())
        palette.setColor(QPalette::Base, ground);
    widget->setPalette(palette);
}

bool IsGraphicControl(const QWidget *control)
{
    return dynamic_cast<const GraphicControl *>(control) != nullptr;
}

void BringToFront(QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    if (!parent) {
        control->raise();
        return;
    }
    // Siblings bottom to top; a graphic control goes to the top of the
    // graphic ones, under the lowest windowed one.
    const bool graphic = IsGraphicControl(control);
    QWidget *ceiling = nullptr;
    QWidget *topmost = nullptr;
    for (QObject *child : parent->children()) {
        auto *sibling = qobject_cast<QWidget *>(child);
        if (!sibling || sibling->isWindow())
            continue;
        if (graphic && sibling != control && !IsGraphicControl(sibling)) {
            ceiling = sibling;
            break;
        }
        topmost = sibling;
    }
    // One that is there already stays put: the dog does this on every tick,
    // and Qt would restack and repaint it.
    if (topmost == control)
        return;
    if (ceiling)
        control->stackUnder(ceiling);
    else
        control->raise();
}

QChar KeyPressChar(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        break;
    }
    // Control and a letter type the letter's control character (the
    // clipboard shortcuts among them), whatever text the desktop sends.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return QChar(event->key() - Qt::Key_A + 1);
    // Any other key types the character it carries, unless that is a control
    // character: X11 sends Delete with DEL, and Delete, like the arrows, Home,
    // End and the function keys, types nothing.
    const QString text = event->text();
    if (text.isEmpty() || text.front().category() == QChar::Other_Control)
        return QChar();
    return text.front();
}

std::optional<QString> FilterKeyPress(QObject *sender, const QKeyEvent *event, const TKeyPressEvent &filter)
{
    QChar key = KeyPressChar(event);
    if (key.isNull() || !filter)
        return std::nullopt;
    const QChar typed = key;
    Fire(filter, sender, key);
    if (key == typed)
        return std::nullopt;
    return key.isNull() ? QString() : QString(key);
}

void DropRefusedShortcuts(QMenu *menu, QObject *sender, const TKeyPressEvent &filter)
{
    if (!filter)
        return;
    for (QAction *action : menu->actions()) {
        // Qt's edit menus show a shortcut after a tab in the entry's text.
        const QString text = action->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        const QKeySequence shortcut(text.mid(tab + 1), QKeySequence::NativeText);
        if (shortcut.isEmpty())
            continue;
        const QKeyEvent press(QEvent::KeyPress, shortcut[0].key(), shortcut[0].keyboardModifiers());
        const QChar typed = KeyPressChar(&press);
        if (typed.isNull() || typed == QChar(13))
            continue;
        QChar key = typed;
        Fire(filter, sender, key);
        if (key != typed)
            action->setText(text.left(tab));
    }
}

} // namespace platform
