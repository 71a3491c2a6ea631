#pragma once
// The components that the forms are made of.
#include "platform/application.h"

#include <QAbstractButton>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QRadioButton;
class QMouseEvent;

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
// Backspace is BS, Escape is ESC; a null character for keys that type nothing.
QChar KeyPressChar(const QKeyEvent *event);
// Runs a key filter on a key press: nothing when the key goes on as usual,
// else the text to type in its place (empty when the filter dropped it).
std::optional<QString> FilterKeyPress(QObject *sender, const QKeyEvent *event, const TKeyPressEvent &filter);

// Brings a control above its siblings; one that is there already stays put
// (the dog does this on every tick).
void BringToFront(QWidget *control);

// Controls placed by Left and Top, shown with hint as a tooltip.
#define SUMBLY_PLACEMENT                                                                                               \
    int Left() const                                                                                                   \
    {                                                                                                                  \
        return x();                                                                                                    \
    }                                                                                                                  \
    int Top() const                                                                                                    \
    {                                                                                                                  \
        return y();                                                                                                    \
    }                                                                                                                  \
    void setLeft(int left)                                                                                             \
    {                                                                                                                  \
        move(left, y());                                                                                               \
    }                                                                                                                  \
    void setTop(int top)                                                                                               \
    {                                                                                                                  \
        move(x(), top);                                                                                                \
    }                                                                                                                  \
    void BringToFront()                                                                                                \
    {                                                                                                                  \
        platform::BringToFront(this);                                                                                  \
    }

// A flat button: no background of its own, so the picture beneath shows
// through; a caption and an optional glyph; a thin frame while the pointer is
// over it; never takes the focus.
class TSpeedButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TSpeedButton(QWidget *parent = nullptr);
    SUMBLY_PLACEMENT

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);
    void setCursorIndex(int index);
    bool isHot() const { return hot_; }

    TNotifyEvent OnClick;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QColor fontColor_;
    bool hot_ = false;
};

// A picture: drawn from a resource (SVG or bitmap), stretched or at its own
// size at the top-left corner; transparent where the picture is not.
// A hidden picture stays in place but draws nothing and lets the pointer
// through, so showing and hiding one (the running dog does it every tick)
// costs a repaint and nothing more; Visible() tells which it is.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)

public:
    explicit TImage(QWidget *parent = nullptr);
    SUMBLY_PLACEMENT

    QString picture() const { return picture_; }
    void setPicture(const QString &path);
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);
    void setCursorIndex(int index);
    void setVisible(bool visible) override;
    bool Visible() const { return shown_; }

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString picture_;
    bool stretch_ = false;
    bool shown_ = true;
    QPixmap pixmap_; // the picture at the size it is drawn
};

// Renders a picture resource at a size, once; later calls share the result.
QPixmap PicturePixmap(const QString &path, const QSize &size);
// Starts decoding a bitmap picture on another thread, so that it is ready
// when the first window is drawn.
void PreloadPicture(const QString &path);
// A picture's own size (an SVG's declared size).
QSize PictureSize(const QString &path);

// A label: plain text only, transparent, with a font colour and a click.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TLabel(QWidget *parent = nullptr);
    SUMBLY_PLACEMENT

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);
    void setCursorIndex(int index);

    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor fontColor_;
    bool pressed_ = false;
};

// A panel with an outer and an inner bevel and an optional single border.
class TPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(Bevel bevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)
    Q_PROPERTY(bool singleBorder READ singleBorder WRITE setSingleBorder)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    enum Bevel { None, Raised, Lowered };
    Q_ENUM(Bevel)

    explicit TPanel(QWidget *parent = nullptr);
    SUMBLY_PLACEMENT

    Bevel bevelOuter() const { return outer_; }
    void setBevelOuter(Bevel bevel);
    Bevel bevelInner() const { return inner_; }
    void setBevelInner(Bevel bevel);
    int bevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int width);
    bool singleBorder() const { return singleBorder_; }
    void setSingleBorder(bool single);
    QColor color() const { return color_; }
    void setColor(const QColor &color);

    // Hidden or shown; hiding a panel that holds the focus moves the focus
    // on, so the focused control's exit event runs.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Bevel outer_ = Raised;
    Bevel inner_ = None;
    int bevelWidth_ = 1;
    bool singleBorder_ = false;
    QColor color_;
};

// A shape: an ellipse or a rectangle with a pen and a brush.
class TShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Kind shape READ shape WRITE setShape)
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(Qt::PenStyle penStyle READ penStyle WRITE setPenStyle)
    Q_PROPERTY(int penWidth READ penWidth WRITE setPenWidth)
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)
    Q_PROPERTY(Qt::BrushStyle brushStyle READ brushStyle WRITE setBrushStyle)

public:
    enum Kind { Rectangle, Ellipse };
    Q_ENUM(Kind)

    explicit TShape(QWidget *parent = nullptr);
    SUMBLY_PLACEMENT

    Kind shape() const { return shape_; }
    void setShape(Kind kind);
    QColor penColor() const { return penColor_; }
    void setPenColor(const QColor &color);
    Qt::PenStyle penStyle() const { return penStyle_; }
    void setPenStyle(Qt::PenStyle style);
    int penWidth() const { return penWidth_; }
    void setPenWidth(int width);
    QColor brushColor() const { return brushColor_; }
    void setBrushColor(const QColor &color);
    Qt::BrushStyle brushStyle() const { return brushStyle_; }
    void setBrushStyle(Qt::BrushStyle style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind shape_ = Rectangle;
    QColor penColor_ = Qt::black;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    int penWidth_ = 1;
    QColor brushColor_ = Qt::white;
    Qt::BrushStyle brushStyle_ = Qt::SolidPattern;
};

// A group of radio items in one column, spread evenly over its height.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TRadioGroup(QWidget *parent = nullptr);
    SUMBLY_PLACEMENT

    QStringList items() const { return items_; }
    void setItems(const QStringList &items);
    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int index);
    QString itemText() const;
    QColor color() const { return color_; }
    void setColor(const QColor &color);
    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);
    QRadioButton *button(int index) const;

    TNotifyEvent OnClick;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeButtons();
    void applyColors();

    QStringList items_;
    QList<QRadioButton *> buttons_;
    int itemIndex_ = -1;
    QColor color_;
    QColor fontColor_;
};

// A one-line edit box with a key filter and an exit event.
class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit TEdit(QWidget *parent = nullptr);
    SUMBLY_PLACEMENT

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);
    QColor color() const { return color_; }
    void setColor(const QColor &color);
    void setCursorIndex(int index);

    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnExit;
    TNotifyEvent OnChange;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void applyColors();
    QColor fontColor_;
    QColor color_;
};

// A list of text lines.
class TListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit TListBox(QWidget *parent = nullptr);
    SUMBLY_PLACEMENT

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height);

    void Add(const QString &line);
    int Count() const { return count(); }
    QString Line(int index) const;
    QStringList Lines() const;
    void Clear() { clear(); }

private:
    QColor fontColor_;
    int itemHeight_ = 0;
};

// A window timer. Enabling a timer that already runs leaves its period running.
class TTimer : public QObject {
public:
    explicit TTimer(QObject *parent = nullptr, int interval = 1000, bool enabled = true);

    int Interval() const { return interval_; }
    void setInterval(int interval);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    TNotifyEvent OnTimer;

private:
    void update();

    QTimer timer_;
    int interval_;
    bool enabled_;
};

#undef SUMBLY_PLACEMENT

} // namespace platform
