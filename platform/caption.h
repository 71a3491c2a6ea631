#pragma once
// One line of text laid out once for the buttons that draw it again and again.
#include <QFont>
#include <QString>
#include <QTextLayout>

class QPainter;
class QRect;

namespace platform {

// A line of text as QPainter::drawText(rect, Qt::AlignLeft | Qt::AlignVCenter
// | Qt::TextSingleLine, text) draws it, pixel for pixel, and as wide as
// QFontMetrics::horizontalAdvance measures it; laid out once until the text
// or the font changes, where drawText lays it out at every drawing.
class Caption {
public:
    int width(const QString &text, const QFont &font);
    void draw(QPainter &painter, const QRect &rect, const QString &text, const QFont &font);

private:
    // False for a text that drawText treats specially (line ends, tabs);
    // such a text is left to it.
    bool layOut(const QString &text, const QFont &font);

    QString text_;
    QFont font_;
    QTextLayout layout_;
    bool plain_ = false;
    bool laidOut_ = false;
    int width_ = 0;
};

} // namespace platform
