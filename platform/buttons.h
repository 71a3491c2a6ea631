#pragma once
// The flat button.
#include "platform/controlbase.h"

#include <QAbstractButton>

namespace platform {

// A flat button: no background of its own, so the picture beneath shows
// through; a caption and an optional glyph; a thin frame while the pointer is
// over it; never takes the focus.
class TSpeedButton : public QAbstractButton, public Placement<TSpeedButton>, public GraphicControl {
    Q_OBJECT
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TSpeedButton(QWidget *parent = nullptr);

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

} // namespace platform
