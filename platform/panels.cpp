/*
 * Draws three display-only controls. TLabel leaves wrapped or multi-line text to QLabel but paints
 * a single line itself. laidOut keeps that line's metrics until its text, face, width, ratio or
 * dpi changes, inkColumns turns them into the columns a repaint can touch, and paintEvent skips
 * repaints outside those columns and draws its own underline. TPanel fills its area, then draws a
 * border, the outer bevel and the inner bevel in that order. TShape paints a brush pass and then a
 * pen pass over the same inset area.
 */
#include "platform/panels.h"

#include "platform/cursors.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace platform {

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setFontColor(const QColor &color)
{
    fontColor_ = color;
    SetTextColor(this, color);
}

void TLabel::setCursorIndex(int index)
{
    SetControlCursor(this, index);
}

void TLabel::setBaseline(int row)
{
    baseline_ = row;
    update();
}

const TLabel::Line &TLabel::laidOut(const QString &caption, const QFont &face)
{
    // A screen of another ratio or resolution lays the line out anew.
    const qreal ratio = devicePixelRatioF();
    const int dpi = logicalDpiY();
    // Every input that shapes the layout is compared, so a change in any one of them lays the line
    // out again.
    if (line_.width == width() && line_.ratio == ratio && line_.dpi == dpi && line_.text == caption &&
        line_.face == face)
        return line_;
    QTextLayout layout(caption, face, this);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // NoWrap keeps a caption wider than the label on one line rather than splitting it.
    line.setLineWidth(width());
    layout.endLayout();

    // A fresh Line resets underlineOffset to 0 and underlineThickness to 1, so the maxima below
    // start from those values.
    line_ = Line{caption, face, width(), ratio, dpi};
    line_.ascent = line.ascent();
    line_.descent = line.descent();
    line_.natural = line.naturalTextWidth();
    // The ink range starts as the full advance, 0 to natural, and only widens. A glyph whose ink
    // ends at natural + 1.5 gives inkRight = natural + 1.5.
    line_.inkLeft = 0;
    line_.inkRight = line_.natural;
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> places = run.positions();
        for (qsizetype k = 0; k < glyphs.size() && k < places.size(); ++k) {
            // A glyph's bounding rect is relative to its own origin; moving it by the glyph's
            // position puts it in line coordinates.
            const QRectF ink = raw.boundingRect(glyphs[k]).translated(places[k]);
            if (!ink.isEmpty()) {
                line_.inkLeft = std::min(line_.inkLeft, ink.left());
                line_.inkRight = std::max(line_.inkRight, ink.right());
            }
        }
        // Across the runs of every face, the largest offset and thickness win, so the underline
        // sits at the lowest face's position.
        line_.underlineOffset = std::max(line_.underlineOffset, raw.underlinePosition());
        line_.underlineThickness = std::max(line_.underlineThickness, raw.lineThickness());
    }
    return line_;
}

QRect TLabel::inkColumns(const Line &line, Qt::Alignment align) const
{
    // Blanks at either end, or text of the other direction, move the glyphs
    // in ways not worked out here: the whole label may change.
    const QString &text = line.text;
    // paintEvent returns on an empty caption before calling here, so front() and back() see at
    // least one character.
    if (text.front().isSpace() || text.back().isSpace() || text.isRightToLeft() || layoutDirection() == Qt::RightToLeft)
        return rect();
    qreal start = 0;
    // Example: width 100, natural 60, centred gives start 20. With inkLeft -1.2 and inkRight 61,
    // left = floor(18.8) - 1 = 17 and right = ceil(81) + 1 = 82, a rect 65 columns wide.
    if (align & Qt::AlignRight)
        start = width() - line.natural;
    else if (align & Qt::AlignHCenter)
        start = (width() - line.natural) / 2;
    // A column either side for the glyphs' smoothed edges.
    const int left = qFloor(start + line.inkLeft) - 1;
    const int right = qCeil(start + line.inkRight) + 1;
    return QRect(left, 0, right - left, height());
}

void TLabel::paintEvent(QPaintEvent *event)
{
    const QString caption = text();
    // A wrapped or multi-line caption is painted by QLabel, where baseline_ has no effect.
    if (wordWrap() || caption.contains(QLatin1Char('\n'))) {
        QLabel::paintEvent(event);
        return;
    }
    if (caption.isEmpty())
        return;
    // The line's height in the faces its characters need: a Chinese face
    // makes it taller than the label's own.
    QFont face = font();
    // The face's own underline is switched off; the one drawn below uses the height worked out
    // across all faces.
    face.setUnderline(false);
    const Line &line = laidOut(caption, face);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    // A neighbour's repaint that reaches over the label's edge, past its
    // text, leaves every pixel of the label as it is.
    if (!event->region().intersects(inkColumns(line, align)))
        return;
    const qreal lineHeight = line.ascent + line.descent;

    // Placed as Qt places a line in a rectangle, or on the base line.
    qreal top = baseline_ - line.ascent;
    // Example: height 20, line height 14 and AlignVCenter give top 3. With baseline 15 and ascent
    // 11, top is 4.
    if (baseline_ < 0) {
        top = 0;
        if (align & Qt::AlignBottom)
            top = height() - lineHeight;
        else if (align & Qt::AlignVCenter)
            top = (height() - lineHeight) / 2;
    }
    QPainter painter(this);
    const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
    painter.setPen(ink);
    painter.setFont(face);
    QRectF drawn;
    // The vertical position is already in top, hence AlignTop. TextDontClip lets overhanging ink
    // show, and drawn receives the span the underline covers.
    painter.drawText(QRectF(0, top, width(), lineHeight),
                     int(align & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextDontClip, caption, &drawn);
    if (font().underline()) {
        // Where the lowest of the faces' own underlines lies, as Qt draws
        // it, but no lower than the label's last row.
        const int rows = qRound(line.underlineThickness);
        // Example: top 3, ascent 11, offset 1.6 and thickness 1 give row 14 + 2 = 16. In a label
        // 20 high, the clamp to 19 leaves it at 16.
        const int row = std::min(qRound(top + line.ascent) + int(std::ceil(line.underlineOffset)), height() - rows);
        const int from = qFloor(drawn.left());
        painter.fillRect(QRect(from, row, qFloor(drawn.right()) - from, rows), ink);
    }
}

void TLabel::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms the click. The release fires OnClick only if it is also left and
    // inside the label, and it always disarms.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        Fire(OnClick, this);
}

TPanel::TPanel(QWidget *parent) : QWidget(parent)
{}

void TPanel::setBevelOuter(Bevel bevel)
{
    outer_ = bevel;
    update();
}

void TPanel::setBevelInner(Bevel bevel)
{
    inner_ = bevel;
    update();
}

void TPanel::setBevelWidth(int width)
{
    bevelWidth_ = width;
    update();
}

void TPanel::setSingleBorder(bool single)
{
    singleBorder_ = single;
    update();
}

void TPanel::setColor(const QColor &color)
{
    color_ = color;
    update();
}

void TPanel::setVisible(bool visible)
{
    // Focus is cleared only when a visible panel that contains the focused widget is being hidden,
    // and before it hides.
    if (!visible && isVisible()) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && isAncestorOf(focus))
            focus->clearFocus();
    }
    QWidget::setVisible(visible);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The outermost bevel or border takes the panel's edge pixels all round.
    QRect area = rect();
    // The default colour is invalid, so the palette's window colour fills an uncoloured panel.
    painter.fillRect(area, color_.isValid() ? color_ : palette().color(QPalette::Window));
    if (singleBorder_)
        DrawFrame(painter, area, Qt::black, Qt::black, 1);
    if (outer_ != None)
        DrawBevel(painter, area, outer_ == Raised, bevelWidth_);
    if (inner_ != None)
        DrawBevel(painter, area, inner_ == Raised, bevelWidth_);
}

TShape::TShape(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TShape::setShape(Kind kind)
{
    shape_ = kind;
    update();
}

void TShape::setPenColor(const QColor &color)
{
    penColor_ = color;
    update();
}

void TShape::setPenStyle(Qt::PenStyle style)
{
    penStyle_ = style;
    update();
}

void TShape::setPenWidth(int width)
{
    penWidth_ = width;
    update();
}

void TShape::setBrushColor(const QColor &color)
{
    brushColor_ = color;
    update();
}

void TShape::setBrushStyle(Qt::BrushStyle style)
{
    brushStyle_ = style;
    update();
}

void TShape::setPenMode(PenMode mode)
{
    penMode_ = mode;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Insetting by half the pen width keeps a wide outline inside the widget: a 4-pixel pen insets
    // the rect by 2 on each side.
    const qreal inset = penWidth_ / 2.0;
    const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const auto draw = [&] {
        if (shape_ == Ellipse)
            painter.drawEllipse(area);
        else
            painter.drawRect(area);
    };
    if (brushStyle_ != Qt::NoBrush) {
        // Smoothing is used only for a solid fill, so hatch patterns stay on whole pixels.
        painter.setRenderHint(QPainter::Antialiasing, brushStyle_ == Qt::SolidPattern);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(brushColor_, brushStyle_));
        draw();
    }
    if (penStyle_ != Qt::NoPen) {
        // A raster operation works on whole pixels: no smoothing then.
        const bool merge = penMode_ == MergeNotPen;
        painter.setRenderHint(QPainter::Antialiasing, !merge);
        if (merge)
            painter.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination);
        painter.setPen(QPen(penColor_, penWidth_, penStyle_));
        painter.setBrush(Qt::NoBrush);
        draw();
    }
}

} // namespace platform
