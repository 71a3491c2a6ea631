#pragma once
// The tips file: GBK text, one tip per line. Lines that were read keep their
// bytes, so a rewrite gives them back unchanged whatever they hold.
#include "platform/gbk.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tips {

// One line of the tips file: its bytes without the line end, and its text.
struct TipLine {
    QByteArray bytes;
    QString text;

    bool operator==(const TipLine &) const = default;
};

// Cuts file contents into lines: CR LF, a lone CR and a lone LF each end a
// line; a last line without an end is a line; the text ends at the first NUL.
QList<QByteArray> SplitLines(const QByteArray &data);

using platform::DecodeGbk;
using platform::EncodeGbk;

// The lines of file contents, decoded.
QList<TipLine> ParseTips(const QByteArray &data);
// File contents from lines: each one followed by CR LF, the last one too.
QByteArray ComposeTips(const QList<TipLine> &lines);

// A tip added by the user: "★" and the input, where each line break (CR LF,
// CR or LF) and each NUL becomes one blank, so that the file gives the tip
// back whole as one line.
TipLine NewTip(const QString &input);

// Reads the whole file; throws platform::FileError with the system's reason
// when it cannot be read, a missing file included.
QList<TipLine> ReadTipsFile(const QString &path);

// Saves a new tip at the end of the file as it is now, so that the tips that
// another copy of the program saved meanwhile stay (platform::
// RewriteWholeFile); where no file is there, after the lines shown. Returns
// the lines written. Throws platform::FileError when the file is there but
// cannot be read, or cannot be written; a failed save leaves the old file as
// it was.
QList<TipLine> AddTip(const QString &path, const QList<TipLine> &shown, const TipLine &tip);

} // namespace tips
