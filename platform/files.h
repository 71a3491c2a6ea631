#pragma once
// Writing the user's files (tips, records), each rewritten whole.
#include "platform/errors.h"

#include <QByteArray>
#include <QString>

namespace platform {

// Makes the file at path hold exactly data. The bytes go to a new file in the
// same folder, which then takes the file's name in one step, so the file
// holds either all of its old bytes or all of the new ones. An existing file
// keeps its permission bits.
//
// Throws FileError naming the file and the system's reason when the folder is
// missing or read-only, a folder or a write-protected file is at the path, or
// the disk refuses any of the bytes. The old file is then left as it was.
void WriteWholeFile(const QString &path, const QByteArray &data);

// The failure of a user file that cannot be opened: "无法打开文件 "PATH"",
// then "：" and the reason where there is one. PATH as the user reads it
// (ShownPath).
FileError OpenError(const QString &path, const QString &reason = {});
// The same for a file that cannot be written: "无法写入文件 "PATH"".
FileError WriteError(const QString &path, const QString &reason = {});

} // namespace platform
