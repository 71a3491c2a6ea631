/*
 * Keeps a table from index to cursor resource name, and a cache of cursors drawn per name and
 * device pixel ratio, keyed "NAME@RATIO". SetTableCursor fills an index only if the resource loads
 * at ratio 1, and puts that drawing in the cache. SetControlCursor stores the index on the control
 * as a property and draws the cursor for the control's ratio on first use. RefreshControlCursors
 * reads that property back to set each control's cursor again for its new ratio.
 */
#include "platform/cursors.h"

#include "platform/pictures.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// The table: the resource name at each index, and the cursors drawn from it
// for each ratio.
QHash<int, QString> &table()
{
    static QHash<int, QString> names;
    return names;
}

QHash<QString, QCursor> &drawn()
{
    static QHash<QString, QCursor> cursors;
    return cursors;
}

// The index a control's cursor was taken from.
constexpr char CursorIndexProperty[] = "cursorIndex";

} // namespace

std::optional<QCursor> LoadCursorResource(const QString &name, qreal ratio)
{
    const QString path = QStringLiteral(":/cursors/%1.svg").arg(name);
    const QImage image = QFile::exists(path) ? RenderPicture(path, {32, 32}, ratio) : QImage();
    if (image.isNull()) {
        qWarning("Cursor %s cannot be loaded", qUtf8Printable(path));
        return std::nullopt;
    }
    return QCursor(QPixmap::fromImage(image), 0, 0);
}

bool SetTableCursor(int index, const QString &name)
{
    const std::optional<QCursor> cursor = LoadCursorResource(name);
    if (!cursor) {
        table().remove(index);
        return false;
    }
    table().insert(index, name);
    // Stored under the key SetControlCursor builds for ratio 1, so a control at that ratio needs
    // no second load.
    drawn().insert(QStringLiteral("%1@1").arg(name), *cursor);
    return true;
}

void ClearTableCursor(int index)
{
    table().remove(index);
}

bool HasTableCursor(int index)
{
    return table().contains(index);
}

void SetControlCursor(QWidget *control, int index)
{
    control->setProperty(CursorIndexProperty, index);
    // The system hand needs no table entry; the index is still stored above.
    if (index == crHandPoint) {
        control->setCursor(Qt::PointingHandCursor);
        return;
    }
    const auto found = table().constFind(index);
    if (found == table().constEnd()) {
        control->unsetCursor();
        return;
    }
    const qreal ratio = PictureRatio(control);
    const QString key = QStringLiteral("%1@%2").arg(*found).arg(ratio, 0, 'g', 6);
    auto cursor = drawn().constFind(key);
    if (cursor == drawn().constEnd()) {
        const std::optional<QCursor> loaded = LoadCursorResource(*found, ratio);
        if (!loaded) {
            control->unsetCursor();
            return;
        }
        cursor = drawn().insert(key, *loaded);
    }
    control->setCursor(*cursor);
}

void RefreshControlCursors(QWidget *window)
{
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        const QVariant index = control->property(CursorIndexProperty);
        // Controls that never got an index, or whose index was cleared, keep the cursor they have.
        if (index.isValid() && HasTableCursor(index.toInt()))
            SetControlCursor(control, index.toInt());
    }
}

} // namespace platform
