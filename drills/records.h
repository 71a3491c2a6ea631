#pragma once
// The record files of a drill: the right and the wrong answer lines, one
// file each per day, in the record folders of the drill's mode.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace drills {

const QString PracticeTitle = QStringLiteral("口算练习篇");
const QString CompetitionTitle = QStringLiteral("口算竞技篇");

// The record folders of a mode, relative to the program folder.
struct RecordFolders {
    QString right;
    QString wrong;
};

// By the mode title, exactly: practice "Lxdui\" and "Lxcuo\", competition
// "jjdui\" and "jjcuo\"; none for any other title.
std::optional<RecordFolders> RecordFoldersOf(const QString &modeTitle);

// A record file's name in its folder: the date text and ".txt".
QString RecordFileName(const QString &dateText);

// The file's bytes: each line in GBK followed by CR LF, the last one too;
// no lines, no bytes.
QByteArray RecordBytes(const QStringList &lines);

// Replaces the file whole, or leaves the one there as it was; throws
// platform::FileError naming the file when it cannot be written. Never
// creates a folder.
void WriteRecordFile(const QString &path, const QStringList &lines);

} // namespace drills
