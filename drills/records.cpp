#include "drills/records.h"

#include "platform/files.h"
#include "platform/gbk.h"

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

QByteArray RecordBytes(const QStringList &lines)
{
    QByteArray data;
    for (const QString &line : lines) {
        data += platform::EncodeGbk(line);
        data += "\r\n";
    }
    return data;
}

void WriteRecordFile(const QString &path, const QStringList &lines)
{
    platform::WriteWholeFile(path, RecordBytes(lines));
}

} // namespace drills
