#pragma once
// Reading and writing the user's files (tips, records), each rewritten whole.
#include "platform/errors.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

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

// The bytes of a whole file, or why they could not be read.
struct FileBytes {
    QByteArray data;
    // 0 when the file was read; otherwise the errno of the failure.
    int error = 0;

    // Nothing is at the path, or a folder on the way to it is missing.
    bool missing() const;
    // The system's reason for the failure, in the user's language.
    QString reason() const;
};

// Reads the whole file at path; a folder at the path is a failure.
FileBytes ReadWholeFile(const QString &path);
// Reads the file's first bytes, at most most of them.
FileBytes ReadFileStart(const QString &path, qsizetype most);

// Saves a user file that is made from what it holds now, while another copy
// of the program may do the same: under the FolderLock of the file, reads it
// and writes whole (WriteWholeFile) what change makes of its bytes, none
// when no file is there. Throws FileError and writes nothing when the file
// is there but cannot be read, since the save would lose what it holds; the
// text says so, naming the file, what it holds (holds, "技巧") and the
// system's reason. Other failures are those of WriteWholeFile. change gets
// the bytes as its own, to keep or change in place.
void RewriteWholeFile(const QString &path, const QString &holds,
                      const std::function<QByteArray(std::optional<QByteArray> now)> &change);

} // namespace platform
