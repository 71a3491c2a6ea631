#include "platform/caption.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLine>
#include <algorithm>

namespace platform {

bool Caption::layOut(const QString &text, const QFont &font)
{
    if (laidOut_ && text == text_ && font == font_)
        return plain_;
    laidOut_ = true;
    text_ = text;
    font_ = font;
    width_ = QFontMetrics(font).horizontalAdvance(text);
    plain_ = !text.isRightToLeft() && std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c) || c == QChar::LineSeparator;
    });
    layout_.clearLayout();
    if (!plain_)
        return false;
    // As drawText lays out a single line: never wrapped, however long.
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout_.setText(text);
    layout_.setFont(font);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout_.endLayout();
    return true;
}

int Caption::width(const QString &text, const QFont &font)
{
    layOut(text, font);
    return width_;
}

void Caption::draw(QPainter &painter, const QRect &rect, const QString &text, const QFont &font)
{
    // Left to right, as drawText lays out a painter's text by default; a text
    // of another direction is left to it.
    if (!layOut(text, font) || layout_.lineCount() != 1 || painter.layoutDirection() == Qt::RightToLeft) {
        painter.setFont(font);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        return;
    }
    const QTextLine line = layout_.lineAt(0);
    // The line's own height, not rounded up as QTextLine::height() gives it.
    const qreal height = line.ascent() + line.descent();
    const QRectF bounds(rect.x(), rect.y() + (rect.height() - height) / 2, line.naturalTextWidth(), height);
    // drawText keeps within the rect a text that overflows it.
    const bool clip = !QRectF(rect).contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    line.draw(&painter, bounds.topLeft());
    if (clip)
        painter.restore();
}

} // namespace platform
