#include "platform/cursors.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

namespace platform {

namespace {

QHash<int, QCursor> &table()
{
    static QHash<int, QCursor> cursors;
    return cursors;
}

} // namespace

std::optional<QCursor> LoadCursorResource(const QString &name)
{
    const QString path = QStringLiteral(":/cursors/%1.svg").arg(name);
    QSvgRenderer renderer;
    if (!QFile::exists(path) || !renderer.load(path)) {
        qWarning("Cursor %s cannot be loaded", qUtf8Printable(path));
        return std::nullopt;
    }
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    return QCursor(pixmap, 0, 0);
}

void SetTableCursor(int index, std::optional<QCursor> cursor)
{
    if (cursor)
        table().insert(index, *cursor);
    else
        table().remove(index);
}

bool HasTableCursor(int index)
{
    return table().contains(index);
}

void SetControlCursor(QWidget *control, int index)
{
    if (index == crHandPoint) {
        control->setCursor(Qt::PointingHandCursor);
        return;
    }
    const auto found = table().constFind(index);
    if (found != table().constEnd())
        control->setCursor(*found);
    else
        control->unsetCursor();
}

} // namespace platform
