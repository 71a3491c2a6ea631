#pragma once
// Pictures of the program's resources, rendered once at the size they are
// drawn, and the picture component.
#include "platform/controlbase.h"

#include <QPixmap>
#include <QString>

namespace platform {

// Renders a picture resource at a size, once; later calls share the result.
QPixmap PicturePixmap(const QString &path, const QSize &size);
// Starts decoding a bitmap picture on another thread, so that it is ready
// when the first window is drawn.
void PreloadPicture(const QString &path);
// A picture's own size (an SVG's declared size).
QSize PictureSize(const QString &path);

// A picture: drawn from a resource (SVG or bitmap), stretched or at its own
// size at the top-left corner; transparent where the picture is not.
// A hidden picture keeps its place among its siblings: brought to the front
// while hidden, it shows there. A screen reader reads a picture as an image.
class TImage : public QWidget, public Placement<TImage>, public GraphicControl {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)

public:
    explicit TImage(QWidget *parent = nullptr);

    QString picture() const { return picture_; }
    void setPicture(const QString &path);
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);
    void setCursorIndex(int index);
    // The hint shows as a tooltip while it is switched on.
    QString Hint() const { return hint_; }
    void setHint(const QString &hint);
    bool ShowHint() const { return showHint_; }
    void setShowHint(bool show);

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
    QString hint_;
    bool showHint_ = false;
    QPixmap pixmap_; // the picture at the size it is drawn
};

} // namespace platform
