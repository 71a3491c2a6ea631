#pragma once
// Writing the user's files (tips, records), each rewritten whole.
#include <QByteArray>
#include <QString>

namespace platform {

// Makes the file at path hold exactly data. The bytes go to a new file in the
// same folder, which then takes the file's name in one step, so the file
// holds either all of its old bytes or all of the new ones. An existing file
// keeps its permission bits.
//
// Throws FileError naming the file when the folder is missing or read-only,
// a folder or a write-protected file is at the path, or the disk refuses any
// of the bytes. The old file is then left as it was.
void WriteWholeFile(const QString &path, const QByteArray &data);

} // namespace platform
