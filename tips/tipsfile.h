#pragma once
// The tips file: GBK text, one tip per line. Lines that were read keep their
// bytes, so a rewrite gives them back unchanged whatever they hold.
#include "platform/gbk.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace tips {

using platform::DecodeGbk;
using platform::EncodeGbk;

// The lines of a tips file, each held once: their bytes one after the other
// as the file is written, each line followed by CR LF, and where each line
// ends. A line's text is decoded from its bytes when it is asked for.
class TipLines {
public:
    qsizetype size() const { return ends_.size(); }
    bool isEmpty() const { return ends_.isEmpty(); }
    // The line's bytes without its line end; index within the lines.
    QByteArrayView bytes(qsizetype index) const;
    // The line's text.
    QString text(qsizetype index) const { return DecodeGbk(bytes(index)); }
    // A line at the end; bytes hold no line end.
    void append(QByteArrayView bytes);

    bool operator==(const TipLines &) const = default;

private:
    friend TipLines ParseTips(QByteArray data);
    friend QByteArray ComposeTips(const TipLines &lines);

    QByteArray file_;
    // Where each line's CR LF ends in file_.
    QList<qsizetype> ends_;
};

// The lines of file contents: CR LF, a lone CR and a lone LF each end a line;
// a last line without an end is a line; the text ends at the first NUL. Where
// every line ends with CR LF, the lines keep the bytes of data themselves.
TipLines ParseTips(QByteArray data);
// File contents from lines: each one followed by CR LF, the last one too.
QByteArray ComposeTips(const TipLines &lines);

// The line of a tip added by the user: "★" and the input in GBK, where each
// line break (CR LF, CR or LF) and each NUL becomes one blank, so that the
// file gives the tip back whole as one line.
QByteArray NewTip(const QString &input);

// Reads the whole file; throws platform::FileError with the system's reason
// when it cannot be read, a missing file included.
TipLines ReadTipsFile(const QString &path);
// The lines that end within the file's first bytes, at most bytes of them;
// none when it cannot be read.
TipLines ReadTipsStart(const QString &path, qsizetype bytes);

// Saves a new tip at the end of the file as it is now, so that the tips that
// another copy of the program saved meanwhile stay (platform::
// RewriteWholeFile); where no file is there, after the lines shown. Returns
// the lines written. Throws platform::FileError when the file is there but
// cannot be read, or cannot be written; a failed save leaves the old file as
// it was.
TipLines AddTip(const QString &path, const TipLines &shown, QByteArrayView tip);

} // namespace tips
