/*
 * Draws a flat button that shows a bevel only while the pointer is over it or it is pressed, with
 * an optional glyph picture and a caption. enterEvent and leaveEvent keep hot_, which paintEvent
 * reads for the bevel. glyphPixmap keeps one rendered picture and renders it again when its inputs
 * change. paintEvent places the glyph and the caption as one block, centred or held at the margin
 * on the glyph's side.
 */
#include "platform/buttons.h"

#include "platform/cursors.h"
#include "platform/pictures.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace platform {

TSpeedButton::TSpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    // With no focus the button takes no keyboard focus, so a click leaves the focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // The style's hover repaints are off; hot_ is set in enterEvent and leaveEvent instead.
    setAttribute(Qt::WA_Hover, false);
    // The click goes through Fire, so a handler that throws ends with the standard error message.
    connect(this, &QAbstractButton::clicked, this, [this] { Fire(OnClick, this); });
}

void TSpeedButton::setFontColor(const QColor &color)
{
    fontColor_ = color;
    SetTextColor(this, color);
    update();
}

void TSpeedButton::setGlyph(const QString &path)
{
    glyph_ = path;
    // Emptying the cache makes the next paint render the new picture.
    glyphPixmap_ = QPixmap();
    update();
}

QPixmap TSpeedButton::glyphPixmap(bool enabled)
{
    const qreal ratio = PictureRatio(this);
    // Renders again when nothing is cached, when the enabled state no longer matches the cached
    // greying, when the screen's pixel ratio changed, or when the icon size changed.
    if (glyphPixmap_.isNull() || glyphGreyed_ == enabled || glyphPixmap_.devicePixelRatio() != ratio ||
        glyphSize_ != iconSize()) {
        glyphPixmap_ = PicturePixmap(glyph_, iconSize(), ratio);
        glyphSize_ = iconSize();
        glyphGreyed_ = !enabled;
        if (!enabled && !glyphPixmap_.isNull()) {
            QStyleOption option;
            option.initFrom(this);
            // A disabled button gets the style's greyed version of its picture.
            glyphPixmap_ = style()->generatedIconPixmap(QIcon::Disabled, glyphPixmap_, &option);
        }
    }
    return glyphPixmap_;
}

void TSpeedButton::setCursorIndex(int index)
{
    SetControlCursor(this, index);
}

QSize TSpeedButton::sizeHint() const
{
    return {75, 25};
}

void TSpeedButton::enterEvent(QEnterEvent *event)
{
    hot_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TSpeedButton::leaveEvent(QEvent *event)
{
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TSpeedButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void TSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect area = rect();
    const bool down = isDown();
    // The bevel is raised while the pointer is over the button and sunken while it is held down; a
    // disabled button draws none.
    if (isEnabled() && (hot_ || down)) {
        QRect frame = area;
        DrawBevel(painter, frame, !down, 1);
    }
    const QString caption = text();
    const bool hasGlyph = !glyph_.isEmpty();
    if (caption.isEmpty() && !hasGlyph)
        return;

    const QSize glyph = hasGlyph ? iconSize() : QSize(0, 0);
    const QFontMetrics metrics(font());
    const QSize words = caption.isEmpty() ? QSize(0, 0) : QSize(caption_.width(caption, font()), metrics.height());
    const int spacing = hasGlyph && !caption.isEmpty() ? 4 : 0;
    const bool across = layout_ == GlyphLeft || layout_ == GlyphRight;
    // With a 16x16 glyph, a caption 30 wide and 13 high, and the glyph on the left: block = 16 + 4
    // + 30 = 50 wide and max(16, 13) = 16 high. In a 75x25 button this is centred at (12, 4).
    const QSize block = across
                            ? QSize(glyph.width() + spacing + words.width(), std::max(glyph.height(), words.height()))
                            : QSize(std::max(glyph.width(), words.width()), glyph.height() + spacing + words.height());
    QPoint at((area.width() - block.width()) / 2, (area.height() - block.height()) / 2);
    // A margin of 0 or more moves only the axis on the glyph's side; a negative margin keeps the
    // block centred.
    if (margin_ >= 0) {
        switch (layout_) {
        case GlyphLeft:
            at.setX(margin_);
            break;
        case GlyphRight:
            at.setX(area.width() - margin_ - block.width());
            break;
        case GlyphTop:
            at.setY(margin_);
            break;
        case GlyphBottom:
            at.setY(area.height() - margin_ - block.height());
            break;
        }
    }
    // While pressed, the whole content moves down and right by one pixel.
    if (down)
        at += QPoint(1, 1);
    // The glyph first on its side, then the caption.
    QRect glyphRect, textRect;
    if (across) {
        const int glyphX = layout_ == GlyphLeft ? at.x() : at.x() + words.width() + spacing;
        const int textX = layout_ == GlyphLeft ? at.x() + glyph.width() + spacing : at.x();
        glyphRect = QRect(QPoint(glyphX, at.y() + (block.height() - glyph.height()) / 2), glyph);
        textRect = QRect(textX, at.y(), words.width() + 1, block.height());
    } else {
        const int glyphY = layout_ == GlyphTop ? at.y() : at.y() + words.height() + spacing;
        const int textY = layout_ == GlyphTop ? at.y() + glyph.height() + spacing : at.y();
        glyphRect = QRect(QPoint(at.x() + (block.width() - glyph.width()) / 2, glyphY), glyph);
        textRect = QRect(at.x() + (block.width() - words.width()) / 2, textY, words.width() + 1, words.height());
    }
    if (hasGlyph)
        painter.drawPixmap(QPointF(glyphRect.topLeft()), glyphPixmap(isEnabled()));
    if (!caption.isEmpty()) {
        if (isEnabled()) {
            painter.setPen(palette().color(QPalette::ButtonText));
            caption_.draw(painter, textRect, caption, font());
        } else {
            painter.setPen(QColor(255, 255, 255));
            caption_.draw(painter, textRect.translated(1, 1), caption, font());
            painter.setPen(QColor(128, 128, 128));
            caption_.draw(painter, textRect, caption, font());
        }
    }
}

void TSpeedButton::setLayout(Layout layout)
{
    layout_ = layout;
    update();
}

void TSpeedButton::setMargin(int margin)
{
    margin_ = margin;
    update();
}

} // namespace platform
