#pragma once
// The folder that holds the executable, whatever bytes its name holds, and
// paths as the user reads them.
//
// Qt takes every file name for UTF-8, so a folder named in another encoding
// (GBK, as a Chinese ZIP unpacks it; Latin-1) cannot be written in a QString.
// Such a folder is opened once and reached, for the program's life, through
// its handle: "/proc/self/fd/N". Messages never show that name: ShownPath
// gives the folder's real name back.
#include <QByteArray>
#include <QString>

namespace platform {

// The folder of the executable at executablePath, an absolute path as the
// system gives its bytes, as a path for the file functions. A folder whose
// name is valid UTF-8 is its own path. Any other is opened and kept open,
// and its path is that of its handle. Empty when the path names no folder,
// or the folder cannot be opened.
QString FolderOfExecutable(const QByteArray &executablePath);

// The folder of this program's executable, found at the first call; empty
// when it cannot be found.
QString ExecutableFolder();

// A path as the user reads it: native separators, and a folder reached
// through its handle named by its real name (DecodeFileName, in the user's
// locale's encoding).
QString ShownPath(const QString &path);

// File name bytes as text: each name between slashes that is valid UTF-8 as
// it is, any other in the encoding codeset (a name as nl_langinfo gives it:
// "GBK", "ISO-8859-1") where it decodes, else with replacement characters.
QString DecodeFileName(const QByteArray &bytes, const QByteArray &codeset);

// The character encoding of the user's locale, as the environment sets it
// (LC_ALL, LC_CTYPE, LANG), whatever the program switched to since.
QByteArray UserCodeset();

} // namespace platform
