#pragma once
// The record files of a drill: the right and the wrong answer lines, one
// file each per day, in the record folders of the drill's mode.
#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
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
QByteArray RecordBytes(const QByteArrayList &lines);

// The lines of a record file, each without its CR LF; a last line without
// one is a line too.
QByteArrayList RecordLines(const QByteArray &data);

// The lines of a record file after a save: those it holds now without this
// run's earlier lines, then the lines saved. The earlier lines go where they
// stand last as one run; where they no longer stand so, nothing goes.
QByteArrayList MergeRecordLines(const QByteArrayList &now, const QByteArrayList &earlier, const QByteArrayList &saved);

// The record files of one run of the program: a save replaces the lines
// that this run wrote to the file before and keeps those of other runs, so
// that two copies of the program saving the same day keep each other's lines.
class RecordLedger {
public:
    // Writes the lines to the file in place of this run's earlier ones
    // (MergeRecordLines), under platform::RewriteWholeFile; the file is
    // written whole or left as it was. Throws platform::FileError naming the
    // file when it is there but cannot be read, or cannot be written. Never
    // creates a folder.
    void Write(const QString &path, const QStringList &lines);

private:
    // By file, the lines this run wrote there last.
    QHash<QString, QByteArrayList> written_;
};

} // namespace drills
