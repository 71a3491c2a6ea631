#pragma once
// The flat button.
#include "platform/caption.h"
#include "platform/controlbase.h"

#include <QAbstractButton>

namespace platform {

// A flat button: no background of its own, so the picture beneath shows
// through; a caption and an optional glyph; a thin frame while the pointer is
// over it; never takes the focus. The glyph lies on the side of the caption
// that the layout names; glyph and caption together are centred, or lie
// margin pixels from that side. The glyph is a picture resource drawn at the
// icon size, greyed while the button is disabled.
class TSpeedButton : public QAbstractButton, public Placement<TSpeedButton>, public GraphicControl {
    Q_OBJECT
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(Layout layout READ layout WRITE setLayout)
    Q_PROPERTY(int margin READ margin WRITE setMargin)

public:
    enum Layout { GlyphLeft, GlyphRight, GlyphTop, GlyphBottom };
    Q_ENUM(Layout)

    explicit TSpeedButton(QWidget *parent = nullptr);

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);
    QString glyph() const { return glyph_; }
    void setGlyph(const QString &path);
    Layout layout() const { return layout_; }
    void setLayout(Layout layout);
    // -1 centres glyph and caption.
    int margin() const { return margin_; }
    void setMargin(int margin);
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
    QPixmap glyphPixmap(bool enabled);

    QColor fontColor_;
    QString glyph_;
    Caption caption_;
    // The glyph as last drawn, and whether greyed.
    QPixmap glyphPixmap_;
    QSize glyphSize_;
    bool glyphGreyed_ = false;
    Layout layout_ = GlyphLeft;
    int margin_ = -1;
    bool hot_ = false;
};

} // namespace platform
