#include "platform/buttons.h"

#include "platform/cursors.h"

#include <QEnterEvent>
#include <QPainter>

namespace platform {

TSpeedButton::TSpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
    connect(this, &QAbstractButton::clicked, this, [this] { Fire(OnClick, this); });
}

void TSpeedButton::setFontColor(const QColor &color)
{
    fontColor_ = color;
    SetTextColor(this, color);
    update();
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
    if (isEnabled() && (hot_ || down)) {
        QRect frame = area;
        DrawBevel(painter, frame, !down, 1);
    }
    const QString caption = text();
    const bool hasGlyph = !icon().isNull();
    if (caption.isEmpty() && !hasGlyph)
        return;

    const QSize glyphSize = hasGlyph ? iconSize() : QSize();
    const QFontMetrics metrics(font());
    const int textWidth = caption.isEmpty() ? 0 : metrics.horizontalAdvance(caption);
    const int spacing = hasGlyph && !caption.isEmpty() ? 4 : 0;
    const int total = glyphSize.width() + spacing + textWidth;
    int left = (area.width() - total) / 2;
    if (down)
        area.translate(1, 1);
    if (hasGlyph) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QPixmap pixmap = icon().pixmap(glyphSize, devicePixelRatio(), mode);
        painter.drawPixmap(area.x() + left, area.y() + (area.height() - glyphSize.height()) / 2, pixmap);
        left += glyphSize.width() + spacing;
    }
    if (!caption.isEmpty()) {
        const QRect textRect(area.x() + left, area.y(), textWidth + 1, area.height());
        if (isEnabled()) {
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, caption);
        } else {
            painter.setPen(QColor(255, 255, 255));
            painter.drawText(textRect.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, caption);
            painter.setPen(QColor(128, 128, 128));
            painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, caption);
        }
    }
}

} // namespace platform
