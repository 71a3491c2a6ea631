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

// Reads the whole file; throws platform::FileError when it cannot be read.
QList<TipLine> ReadTipsFile(const QString &path);
// Replaces the file whole in one step (platform::WriteWholeFile), so a failed
// write leaves the old one as it was; throws platform::FileError when it
// cannot be written.
void WriteTipsFile(const QString &path, const QList<TipLine> &lines);

} // namespace tips
