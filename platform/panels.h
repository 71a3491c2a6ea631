#pragma once
// Controls that show without being typed into: labels, panels, shapes.
#include "platform/controlbase.h"

#include <QLabel>

namespace platform {

// A label: plain text only, transparent, with a font colour and a click.
// One line of text is placed by the alignment, or on a given base line; its
// underline runs at one height under the whole line and within the label,
// however tall the faces that draw its characters make the line.
class TLabel : public QLabel, public Placement<TLabel>, public GraphicControl {
    Q_OBJECT
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int baseline READ baseline WRITE setBaseline)

public:
    explicit TLabel(QWidget *parent = nullptr);

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);
    void setCursorIndex(int index);
    // The row of the label that one line of text stands on; -1 places the
    // line by the vertical alignment.
    int baseline() const { return baseline_; }
    void setBaseline(int row);

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The label's line as last laid out, kept until its text, face, width or
    // screen changes: a repaint lays out nothing but what drawText does.
    struct Line {
        QString text;
        QFont face;
        int width = -1;
        qreal ratio = 0;
        int dpi = 0;
        qreal ascent = 0;
        qreal descent = 0;
        qreal natural = 0;
        // The glyphs' bounds, across from the line's start.
        qreal inkLeft = 0;
        qreal inkRight = 0;
        qreal underlineOffset = 0;
        qreal underlineThickness = 1;
    };
    const Line &laidOut(const QString &caption, const QFont &face);
    // The columns where drawing the line may change a pixel.
    QRect inkColumns(const Line &line, Qt::Alignment align) const;

    QColor fontColor_;
    int baseline_ = -1;
    bool pressed_ = false;
    Line line_;
};

// A panel with an outer and an inner bevel and an optional single border.
class TPanel : public QWidget, public Placement<TPanel> {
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
class TShape : public QWidget, public Placement<TShape>, public GraphicControl {
    Q_OBJECT
    Q_PROPERTY(Kind shape READ shape WRITE setShape)
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(Qt::PenStyle penStyle READ penStyle WRITE setPenStyle)
    Q_PROPERTY(int penWidth READ penWidth WRITE setPenWidth)
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)
    Q_PROPERTY(Qt::BrushStyle brushStyle READ brushStyle WRITE setBrushStyle)
    Q_PROPERTY(PenMode penMode READ penMode WRITE setPenMode)

public:
    enum Kind { Rectangle, Ellipse };
    Q_ENUM(Kind)
    // How the outline meets what lies beneath: copied over it, or merged
    // with the pen's inverse (beneath OR NOT pen).
    enum PenMode { Copy, MergeNotPen };
    Q_ENUM(PenMode)

    explicit TShape(QWidget *parent = nullptr);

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
    PenMode penMode() const { return penMode_; }
    void setPenMode(PenMode mode);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind shape_ = Rectangle;
    PenMode penMode_ = Copy;
    QColor penColor_ = Qt::black;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    int penWidth_ = 1;
    QColor brushColor_ = Qt::white;
    Qt::BrushStyle brushStyle_ = Qt::SolidPattern;
};

} // namespace platform
