#include "platform/pictures.h"

#include "platform/cursors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QSvgRenderer>
#include <QThreadPool>
#include <cmath>
#include <future>
#include <memory>

namespace platform {

qreal PictureRatio(const QWidget *control)
{
    return control->devicePixelRatio();
}

namespace {

bool isSvg(const QString &path)
{
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

QMutex sizesLock;

} // namespace

QSize PictureSize(const QString &path)
{
    static QHash<QString, QSize> sizes;
    {
        const QMutexLocker locked(&sizesLock);
        const auto known = sizes.constFind(path);
        if (known != sizes.constEnd())
            return *known;
    }
    const QSize size = isSvg(path) ? QSvgRenderer(path).defaultSize() : QImageReader(path).size();
    const QMutexLocker locked(&sizesLock);
    sizes.insert(path, size);
    return size;
}

namespace {

// The device pixels a picture of a size covers at a ratio: rounded up, so
// that a picture fills its control to the last pixel the control touches.
QSize devicePixels(const QSize &size, qreal ratio)
{
    const auto cover = [ratio](int length) { return static_cast<int>(std::ceil(length * ratio - 1e-6)); };
    return {cover(size.width()), cover(size.height())};
}

// The build draws the windows' backgrounds from their SVGs at their sizes, at
// one and two device pixels a pixel: ":/prerendered/NAME-WxH@Nx.ppm" for
// ":/pictures/NAME.svg". One of the very pixels asked for is taken; other
// ratios render the SVG, which takes less than scaling a larger one down.
QImage prerenderedImage(const QString &path, const QSize &size, const QSize &pixels)
{
    if (!isSvg(path) || pixels.width() % size.width() != 0 || pixels != size * (pixels.width() / size.width()))
        return {};
    const QString file = QStringLiteral(":/prerendered/%1-%2x%3@%4x.ppm")
                             .arg(QFileInfo(path).completeBaseName())
                             .arg(size.width())
                             .arg(size.height())
                             .arg(pixels.width() / size.width());
    return QFile::exists(file) ? QImage(file) : QImage();
}

} // namespace

QImage RenderPicture(const QString &path, const QSize &requested, qreal ratio)
{
    const QSize size = requested.isEmpty() ? PictureSize(path) : requested;
    if (size.isEmpty())
        return {};
    const QSize pixels = devicePixels(size, ratio);
    QImage image = prerenderedImage(path, size, pixels);
    if (image.isNull() && isSvg(path)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return {};
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    } else if (image.isNull()) {
        image = QImage(path);
        if (image.size() != pixels && !image.isNull())
            image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

namespace {

QString pictureKey(const QString &path, const QSize &size, qreal ratio)
{
    return QStringLiteral("%1@%2x%3@%4").arg(path).arg(size.width()).arg(size.height()).arg(ratio, 0, 'g', 6);
}

// Pictures on their way from the preparing thread, by key.
struct Preparing {
    QMutex lock;
    QHash<QString, std::shared_ptr<std::future<QImage>>> pictures;
    QThreadPool thread;
    int renderedOnDemand = 0;

    Preparing()
    {
        // One thread: the window thread keeps a core of its own.
        thread.setMaxThreadCount(1);
        thread.setExpiryTimeout(-1);
        // What is still waiting is dropped when the program ends.
        qAddPostRoutine([] {
            preparing().thread.clear();
            preparing().thread.waitForDone();
        });
    }

    static Preparing &preparing()
    {
        static Preparing shared;
        return shared;
    }
};

std::shared_ptr<std::future<QImage>> takePrepared(const QString &key)
{
    Preparing &p = Preparing::preparing();
    const QMutexLocker locked(&p.lock);
    return p.pictures.take(key);
}

// Tells the developer once per picture that it cannot be drawn; the control
// that shows it stays empty.
QPixmap missingPicture(const QString &path)
{
    static QSet<QString> told;
    if (!told.contains(path)) {
        told.insert(path);
        qWarning("Picture %s cannot be loaded", qUtf8Printable(path));
    }
    return {};
}

} // namespace

void PreparePictures(const QList<PictureUse> &uses, qreal ratio, const std::function<void()> &ready)
{
    Preparing &p = Preparing::preparing();
    for (const PictureUse &use : uses) {
        const QString key = pictureKey(use.path, use.size, ratio);
        QPixmap cached;
        if (QPixmapCache::find(key, &cached))
            continue;
        const QMutexLocker locked(&p.lock);
        if (p.pictures.contains(key))
            continue;
        auto task = std::make_shared<std::packaged_task<QImage()>>(
            [path = use.path, size = use.size, ratio] { return RenderPicture(path, size, ratio); });
        p.pictures.insert(key, std::make_shared<std::future<QImage>>(task->get_future()));
        p.thread.start([task] { (*task)(); });
    }
    // The thread takes its work in order: this comes after the pictures.
    if (ready) {
        p.thread.start(
            [ready] { QMetaObject::invokeMethod(QCoreApplication::instance(), ready, Qt::QueuedConnection); });
    }
}

void SetProgramIcon(const QString &path)
{
    // Title bars show it at 16 to 24 pixels, task bars and window switchers
    // up to 64, and twice that at twice the scale. Every window sends its
    // icon to the desktop as it opens: a larger one costs that opening time.
    static const QList<int> sides{16, 24, 32, 48, 64, 128};
    QList<PictureUse> uses;
    for (int side : sides)
        uses.append({QStringLiteral("icon"), path, QSize(side, side)});
    PreparePictures(uses, 1, [path] {
        QIcon icon;
        for (int side : sides)
            icon.addPixmap(PicturePixmap(path, QSize(side, side), 1));
        QApplication::setWindowIcon(icon);
    });
}

int PicturesRenderedOnDemand()
{
    return Preparing::preparing().renderedOnDemand;
}

QPixmap PicturePixmap(const QString &path, const QSize &size, qreal ratio)
{
    const QString key = pictureKey(path, size, ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImage image;
    if (const auto prepared = takePrepared(key)) {
        image = prepared->get();
    } else {
        ++Preparing::preparing().renderedOnDemand;
        image = RenderPicture(path, size, ratio);
    }
    if (image.isNull())
        return missingPicture(path);
    pixmap = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

namespace {

QAccessibleInterface *accessiblePicture(const QString &className, QObject *object)
{
    if (className == QLatin1String(TImage::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    [[maybe_unused]] static const bool readable = (QAccessible::installFactory(accessiblePicture), true);
    setFocusPolicy(Qt::NoFocus);
}

void TImage::setPicture(const QString &path)
{
    picture_ = path;
    pixmap_ = QPixmap();
    update();
}

void TImage::setStretch(bool stretch)
{
    stretch_ = stretch;
    pixmap_ = QPixmap();
    update();
}

void TImage::setHint(const QString &hint)
{
    hint_ = hint;
    setToolTip(showHint_ ? hint_ : QString());
}

void TImage::setShowHint(bool show)
{
    showHint_ = show;
    setToolTip(showHint_ ? hint_ : QString());
}

void TImage::setCursorIndex(int index)
{
    SetControlCursor(this, index);
}

void TImage::paintEvent(QPaintEvent *)
{
    if (picture_.isEmpty())
        return;
    // Rendered once, and again when the size or the screen's ratio changes.
    const QSize size = stretch_ ? this->size() : QSize();
    const qreal ratio = PictureRatio(this);
    if (pixmap_.isNull() || pixmapSize_ != size || pixmap_.devicePixelRatio() != ratio) {
        pixmap_ = PicturePixmap(picture_, size, ratio);
        pixmapSize_ = size;
    }
    if (pixmap_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, 0), pixmap_);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    Fire(OnMouseDown, this, MouseButtonOf(event->button()), ShiftStateOf(event), at.x(), at.y());
}

void TImage::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    Fire(OnMouseMove, this, ShiftStateOf(event), at.x(), at.y());
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    Fire(OnMouseUp, this, MouseButtonOf(event->button()), ShiftStateOf(event), at.x(), at.y());
    if (event->button() == Qt::LeftButton && rect().contains(at))
        Fire(OnClick, this);
}

} // namespace platform
