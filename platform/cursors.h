#pragma once
// The cursor table: controls refer to cursors by index.
#include <QCursor>
#include <optional>

class QWidget;

namespace platform {

constexpr int crDefault = 0;
constexpr int crHandPoint = -21;

// Loads a cursor picture of the program's resources (":/cursors/NAME.svg"),
// 32 by 32 pixels drawn at a device pixel ratio; its hot spot is the top-left
// corner.
std::optional<QCursor> LoadCursorResource(const QString &name, qreal ratio = 1);

// Puts the cursor picture of a resource at an index of the table; one that
// cannot be loaded is told and leaves the index empty. Tells whether it was
// loaded.
bool SetTableCursor(int index, const QString &name);
void ClearTableCursor(int index);
bool HasTableCursor(int index);

// Gives a control the cursor at an index, drawn at the device pixel ratio of
// its screen; an empty index shows the arrow.
void SetControlCursor(QWidget *control, int index);
// Draws the table cursors of a window's controls anew for the ratio of the
// screen it is on now.
void RefreshControlCursors(QWidget *window);

} // namespace platform
