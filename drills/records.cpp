/*
 * Maps a mode title to its record folders and a date to a file name, and turns answer lines into
 * record bytes and back. RecordLedger::Write encodes the lines in GBK, gets the file's current
 * bytes from platform::RewriteWholeFile, drops this run's last lines, appends the new ones, and
 * keeps them by path.
 */
#include "drills/records.h"

#include "platform/files.h"
#include "platform/gbk.h"

#include <algorithm>

namespace drills {

std::optional<RecordFolders> RecordFoldersOf(const QString &modeTitle)
{
    if (modeTitle == PracticeTitle)
        return RecordFolders{QStringLiteral("Lxdui\\"), QStringLiteral("Lxcuo\\")};
    if (modeTitle == CompetitionTitle)
        return RecordFolders{QStringLiteral("jjdui\\"), QStringLiteral("jjcuo\\")};
    return std::nullopt;
}

QString RecordFileName(const QString &dateText)
{
    return dateText + QStringLiteral(".txt");
}

namespace {

QByteArrayList encodeLines(const QStringList &lines)
{
    QByteArrayList encoded;
    encoded.reserve(lines.size());
    for (const QString &line : lines)
        encoded.append(platform::EncodeGbk(line));
    return encoded;
}

} // namespace

QByteArray RecordBytes(const QStringList &lines)
{
    return RecordBytes(encodeLines(lines));
}

QByteArray RecordBytes(const QByteArrayList &lines)
{
    QByteArray data;
    for (const QByteArray &line : lines) {
        data += line;
        data += "\r\n";
    }
    return data;
}

QByteArrayList RecordLines(const QByteArray &data)
{
    QByteArrayList lines;
    qsizetype start = 0;
    // Each CR LF ends a line and is skipped, so "x\r\ny" and "x\r\ny\r\n" both give x and y, with
    // no empty last line.
    while (start < data.size()) {
        qsizetype end = data.indexOf("\r\n", start);
        if (end < 0)
            end = data.size();
        lines.append(data.mid(start, end - start));
        start = end + 2;
    }
    return lines;
}

QByteArrayList MergeRecordLines(const QByteArrayList &now, const QByteArrayList &earlier, const QByteArrayList &saved)
{
    QByteArrayList merged = now;
    if (!earlier.isEmpty()) {
        // Searching from the back removes the last run of the earlier lines: now a,b,c,a,b with
        // earlier a,b leaves a,b,c.
        for (qsizetype at = now.size() - earlier.size(); at >= 0; --at) {
            if (std::equal(earlier.begin(), earlier.end(), now.begin() + at)) {
                merged.remove(at, earlier.size());
                break;
            }
        }
    }
    merged.append(saved);
    return merged;
}

void RecordLedger::Write(const QString &path, const QStringList &lines)
{
    const QByteArrayList saved = encodeLines(lines);
    const QByteArrayList earlier = written_.value(path);
    platform::RewriteWholeFile(path, QStringLiteral("记录"), [&](const std::optional<QByteArray> &now) {
        return RecordBytes(MergeRecordLines(now ? RecordLines(*now) : QByteArrayList{}, earlier, saved));
    });
    // The ledger changes only after the rewrite returns, so a throwing write leaves it as it was.
    written_.insert(path, saved);
}

} // namespace drills
