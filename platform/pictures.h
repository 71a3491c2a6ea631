#pragma once
// Pictures of the program's resources, rendered at the size they are drawn
// and at the device pixel ratio of the screen they are drawn on; and the
// picture component.
#include "platform/controlbase.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <functional>

namespace platform {

// A picture as a window draws it: the component, the resource, and the size
// it is drawn at (empty: the picture's own size).
struct PictureUse {
    QString component;
    QString path;
    QSize size;
};

// The device pixel ratio of the screen a control's window is on.
qreal PictureRatio(const QWidget *control);

// Renders a picture at a size for a device pixel ratio: an image of size ×
// ratio pixels, rounded up so that it covers the control, that carries the
// ratio. A bitmap drawn from the picture by the build is taken where one
// fits. Safe on any thread.
QImage RenderPicture(const QString &path, const QSize &size, qreal ratio);
// The picture as a pixmap, once per size and ratio; later calls share it.
// One that is being prepared is waited for, not rendered twice.
QPixmap PicturePixmap(const QString &path, const QSize &size, qreal ratio);
// Renders pictures on a thread of their own, one after another, so that they
// are ready when they are first drawn. Pictures ready or on their way are
// passed over. `ready` runs on the window thread once they are all rendered.
void PreparePictures(const QList<PictureUse> &uses, qreal ratio, const std::function<void()> &ready = {});
// How many pictures the window thread rendered because none was prepared.
int PicturesRenderedOnDemand();
// Makes a picture every window's icon, drawn in the sizes a desktop shows:
// rendered on the preparing thread and set when ready.
void SetProgramIcon(const QString &path);
// A picture's own size (an SVG's declared size). Safe on any thread.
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
    // The picture as last drawn, with the size and ratio it was drawn at.
    QPixmap pixmap_;
    QSize pixmapSize_;
};

} // namespace platform
