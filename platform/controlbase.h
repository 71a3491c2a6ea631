#pragma once
// What every component shares: event types, colours, key filters, placing
// by Left and Top, and bringing a control to the front.
#include "platform/application.h"

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <optional>

class QMenu;

namespace platform {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

struct TShiftState {
    Qt::KeyboardModifiers keys;
    Qt::MouseButtons buttons;
};

using TMouseEvent = std::function<void(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject *Sender, TShiftState Shift, int X, int Y)>;
// A typed character; the handler may replace it, or drop it by setting it to 0.
using TKeyPressEvent = std::function<void(QObject *Sender, QChar &Key)>;

// A control's text colour, for labels, captions and list texts alike.
void SetTextColor(QWidget *widget, const QColor &color);
// The text and ground colours of an edit box; an invalid colour is left as is.
void SetEditColors(QWidget *widget, const QColor &text, const QColor &ground);

// The character of a key press as the key filters see it: Enter is CR,
// Backspace is BS, Escape is ESC, Control and a letter its control character
// (Ctrl+V is 22), other keys their printable text. Keys that type nothing
// (Delete, arrows, Home, End, function keys) give a null character: they
// pass every filter by and work as usual.
QChar KeyPressChar(const QKeyEvent *event);
// Runs a key filter on a key press: nothing when the key goes on as usual,
// else the text to type in its place (empty when the filter dropped it).
std::optional<QString> FilterKeyPress(QObject *sender, const QKeyEvent *event, const TKeyPressEvent &filter);
// Takes the shortcut text off the entries of an edit menu whose keys the key
// filter refuses: drops or replaces. The filter is asked as a key press would
// ask it, except for Enter, which filters act on.
void DropRefusedShortcuts(QMenu *menu, QObject *sender, const TKeyPressEvent &filter);

// The controls that are drawn on their parent without a window of their own:
// pictures, labels, shapes and flat buttons. The windowed ones (panels, edit
// boxes, lists, radio groups) always lie above them.
class GraphicControl {
public:
    virtual ~GraphicControl() = default;
};
bool IsGraphicControl(const QWidget *control);

// Brings a control above its siblings; a graphic control only above the
// other graphic ones.
void BringToFront(QWidget *control);

// A frame of the given width along the edges of the rectangle, its last
// column and row included; the rectangle shrinks by it.
void DrawFrame(QPainter &painter, QRect &rect, const QColor &topLeft, const QColor &bottomRight, int width);
// A bevel of the given width: light top and left, dark bottom and right when
// raised, the other way round when lowered; the rectangle shrinks by it.
void DrawBevel(QPainter &painter, QRect &rect, bool raised, int width);

TMouseButton MouseButtonOf(Qt::MouseButton button);
TShiftState ShiftStateOf(const QMouseEvent *event);

// Left, Top and BringToFront for a control class.
template <class Control>
class Placement {
public:
    int Left() const { return self()->x(); }
    int Top() const { return self()->y(); }
    void setLeft(int left) { self()->move(left, self()->y()); }
    void setTop(int top) { self()->move(self()->x(), top); }
    void BringToFront() { platform::BringToFront(self()); }

private:
    const Control *self() const { return static_cast<const Control *>(this); }
    Control *self() { return static_cast<Control *>(this); }
};

} // namespace platform
