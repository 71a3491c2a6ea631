#pragma once
// The cursor table: controls refer to cursors by index.
#include <QCursor>
#include <optional>

class QWidget;

namespace platform {

constexpr int crDefault = 0;
constexpr int crHandPoint = -21;

// Loads a cursor picture of the program's resources (":/cursors/NAME.svg");
// its hot spot is the top-left corner.
std::optional<QCursor> LoadCursorResource(const QString &name);

// Puts a cursor at an index of the table (nothing clears the index).
void SetTableCursor(int index, std::optional<QCursor> cursor);
bool HasTableCursor(int index);

// Gives a control the cursor at an index; an empty index shows the arrow.
void SetControlCursor(QWidget *control, int index);

} // namespace platform
