#include "platform/pictures.h"

#include "platform/cursors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QSvgRenderer>
#include <future>
#include <map>

namespace platform {

QSize PictureSize(const QString &path)
{
    static QHash<QString, QSize> sizes;
    const auto known = sizes.constFind(path);
    if (known != sizes.constEnd())
        return *known;
    QSize size;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        size = QSvgRenderer(path).defaultSize();
    else
        size = QPixmap(path).size();
    sizes.insert(path, size);
    return size;
}

namespace {

std::map<QString, std::future<QImage>> &preloads()
{
    static std::map<QString, std::future<QImage>> pending;
    return pending;
}

} // namespace

void PreloadPicture(const QString &path)
{
    preloads().emplace(path, std::async(std::launch::async, [path] { return QImage(path); }));
}

namespace {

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

QPixmap PicturePixmap(const QString &path, const QSize &size)
{
    const QString key = QStringLiteral("%1@%2x%3").arg(path).arg(size.width()).arg(size.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return missingPicture(path);
        pixmap = QPixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    } else {
        auto preloaded = preloads().find(path);
        if (preloaded != preloads().end()) {
            pixmap = QPixmap::fromImage(preloaded->second.get());
            preloads().erase(preloaded);
        } else {
            pixmap = QPixmap(path);
        }
        if (pixmap.isNull())
            return missingPicture(path);
        if (pixmap.size() != size)
            pixmap = pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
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

void TImage::paintEvent(QPaintEvent *event)
{
    if (picture_.isEmpty())
        return;
    // Rendered once, and again only when the size changes.
    const QSize size = stretch_ ? this->size() : PictureSize(picture_);
    if (pixmap_.size() != size)
        pixmap_ = PicturePixmap(picture_, size);
    if (pixmap_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(event->rect(), pixmap_, event->rect());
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
