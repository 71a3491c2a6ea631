#include "tips/tipsfile.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/gbk.h"

#include <algorithm>
#include <cstring>

namespace tips {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr QByteArrayView CrLf("\r\n");

// Finds the line ends up to end: the next CR and the next LF are each looked
// for with memchr, and kept until they are passed.
class LineEnds {
public:
    LineEnds(const char *start, const char *end) : end_(end), cr_(find(start, CR)), lf_(find(start, LF)) {}

    // The first CR or LF at or after from; end when there is none.
    const char *next(const char *from)
    {
        if (cr_ < from)
            cr_ = find(from, CR);
        if (lf_ < from)
            lf_ = find(from, LF);
        return std::min(cr_, lf_);
    }

private:
    const char *find(const char *from, char c) const
    {
        const void *at = std::memchr(from, c, end_ - from);
        return at ? static_cast<const char *>(at) : end_;
    }

    const char *end_;
    const char *cr_;
    const char *lf_;
};

// Appends line and its CR LF to file. The room is reserved first, so that it
// grows in place where it can: a plain append would copy a long file whole.
void AppendLine(QByteArray &file, QByteArrayView line)
{
    file.reserve(file.size() + line.size() + CrLf.size());
    file.append(line);
    file.append(CrLf);
}

} // namespace

QByteArrayView TipLines::bytes(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < size());
    const qsizetype start = index > 0 ? ends_.at(index - 1) : 0;
    return QByteArrayView(file_.constData() + start, ends_.at(index) - CrLf.size() - start);
}

void TipLines::append(QByteArrayView bytes)
{
    AppendLine(file_, bytes);
    ends_.append(file_.size());
}

TipLines ParseTips(QByteArray data)
{
    qsizetype textEnd = data.indexOf('\0');
    if (textEnd < 0)
        textEnd = data.size();
    TipLines lines;
    // While the lines end with CR LF, data holds them as they are kept. From
    // the first line that ends otherwise on, they are copied, each with CR LF.
    QByteArray copy;
    bool inPlace = true;
    const char *const begin = data.constData();
    const char *const end = begin + textEnd;
    LineEnds ends(begin, end);
    for (const char *line = begin; line < end;) {
        const char *const stop = ends.next(line);
        const char *next = stop;
        if (stop < end) {
            next = stop + 1;
            if (*stop == CR && next < end && *next == LF)
                ++next;
        }
        const bool crLf = next - stop == CrLf.size();
        if (inPlace && !crLf && next < end) {
            inPlace = false;
            // At most each byte left is a lone line end, which doubles.
            copy.reserve((line - begin) + 2 * (end - line) + CrLf.size());
            copy.append(begin, line - begin);
        }
        if (!inPlace) {
            AppendLine(copy, QByteArrayView(line, stop - line));
            lines.ends_.append(copy.size());
        } else if (crLf) {
            lines.ends_.append(next - begin);
        } else {
            // The last line: its line end becomes CR LF, or it gets one.
            data.truncate(stop - begin);
            AppendLine(data, {});
            lines.ends_.append(data.size());
            break;
        }
        line = next;
    }
    if (inPlace) {
        // What follows the lines: bytes after a NUL.
        const qsizetype kept = lines.isEmpty() ? 0 : lines.ends_.last();
        if (kept < data.size())
            data.truncate(kept);
        lines.file_ = std::move(data);
    } else {
        lines.file_ = std::move(copy);
    }
    lines.file_.squeeze();
    return lines;
}

QByteArray ComposeTips(const TipLines &lines)
{
    return lines.file_;
}

QByteArray NewTip(const QString &input)
{
    QString text = QStringLiteral("★");
    text.reserve(input.size() + 1);
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        // A line break or a NUL would cut the tip short when the file is read.
        if (c == QLatin1Char(CR) || c == QLatin1Char(LF) || c.isNull()) {
            text += QLatin1Char(' ');
            if (c == QLatin1Char(CR) && i + 1 < input.size() && input.at(i + 1) == QLatin1Char(LF))
                ++i;
        } else {
            text += c;
        }
    }
    return EncodeGbk(text);
}

TipLines ReadTipsFile(const QString &path)
{
    platform::FileBytes read = platform::ReadWholeFile(path);
    if (read.error != 0)
        throw platform::OpenError(path, read.reason());
    return ParseTips(std::move(read.data));
}

TipLines ReadTipsStart(const QString &path, qsizetype bytes)
{
    platform::FileBytes read = platform::ReadFileStart(path, bytes);
    if (read.error != 0)
        return {};
    if (read.data.size() >= bytes) {
        // The last line may go on beyond: it is left out.
        const qsizetype end = read.data.lastIndexOf('\n');
        read.data.truncate(end < 0 ? 0 : end + 1);
    }
    return ParseTips(std::move(read.data));
}

TipLines AddTip(const QString &path, const TipLines &shown, QByteArrayView tip)
{
    TipLines lines;
    platform::RewriteWholeFile(path, QStringLiteral("技巧"), [&](std::optional<QByteArray> now) {
        lines = now ? ParseTips(std::move(*now)) : shown;
        lines.append(tip);
        return ComposeTips(lines);
    });
    return lines;
}

} // namespace tips
