// How the components draw: bevels, list lines, labels, radio groups.
#include "platform/controls.h"

#include <QImage>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// How many pixels of a row or column of an image are not of the colour,
// and the first of them; empty when all are.
std::string Stray(const QImage &image, QPoint from, QPoint step, int count, const QColor &colour)
{
    int stray = 0;
    QString first;
    for (QPoint p = from; count-- > 0; p += step) {
        if (image.pixel(p) != colour.rgb() && stray++ == 0)
            first = QStringLiteral("(%1, %2) %3").arg(p.x()).arg(p.y()).arg(QColor(image.pixel(p)).name());
    }
    return stray ? QStringLiteral("%1 pixels, first %2").arg(stray).arg(first).toStdString() : std::string();
}

} // namespace

TEST(Panel, EveryBevelClosesOnItsRightAndBottomEdge)
{
    const QColor light(255, 255, 255), dark(128, 128, 128), black(0, 0, 0), cream(255, 251, 240);
    const struct {
        const char *name;
        TPanel::Bevel outer, inner;
        int width;
        bool singleBorder;
        QColor topLeft, bottomRight;
    } cases[] = {
        {"slot panel, digit pad", TPanel::Raised, TPanel::None, 1, false, light, dark},
        {"exam page", TPanel::Raised, TPanel::Lowered, 1, false, light, dark},
        {"results panel", TPanel::Raised, TPanel::Lowered, 5, false, light, dark},
        {"exam's main panel", TPanel::Raised, TPanel::None, 2, true, black, black},
        {"settings panel", TPanel::Raised, TPanel::None, 3, true, black, black},
        {"tips window", TPanel::None, TPanel::Lowered, 5, false, dark, light},
        {"tips list panel", TPanel::None, TPanel::Raised, 2, true, black, black},
        {"lowered outer", TPanel::Lowered, TPanel::None, 1, false, dark, light},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TPanel panel;
        panel.setGeometry(0, 0, 61, 37);
        panel.setColor(cream);
        panel.setBevelOuter(c.outer);
        panel.setBevelInner(c.inner);
        panel.setBevelWidth(c.width);
        panel.setSingleBorder(c.singleBorder);
        const QImage image = panel.grab().toImage();
        ASSERT_EQ(image.size(), QSize(61, 37));
        const int w = image.width(), h = image.height();
        // The dark edge, or the border, is the last column and row; the
        // light one the first, but for the corners the dark edge takes.
        EXPECT_EQ(Stray(image, {w - 1, 0}, {0, 1}, h, c.bottomRight), "") << "right";
        EXPECT_EQ(Stray(image, {0, h - 1}, {1, 0}, w, c.bottomRight), "") << "bottom";
        EXPECT_EQ(Stray(image, {0, 0}, {0, 1}, h - 1, c.topLeft), "") << "left";
        EXPECT_EQ(Stray(image, {0, 0}, {1, 0}, w - 1, c.topLeft), "") << "top";
        // Inside every bevel, the panel's own colour.
        EXPECT_EQ(image.pixel(30, 18), cream.rgb());
    }
}

TEST(ListBox, CutsALongLineAtItsEdgeWithoutAnEllipsis)
{
    // The drill's lists: 169 pixels wide, navy bold 16 pixels, 20 a line.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(16);
    font.setBold(true);
    const auto lines = [&](int width, const QString &line) {
        TListBox box;
        box.setGeometry(0, 0, width, 273);
        box.setFont(font);
        box.setFontColor(QColor(0, 0, 128));
        box.setItemHeight(20);
        box.Add(line);
        box.show();
        EXPECT_FALSE(box.horizontalScrollBar()->isVisible()) << width;
        return box.viewport()->grab().toImage();
    };
    // What shows is the line as a box wide enough for it shows it, up to the edge.
    const QString line = QStringLiteral("9350+7483=2147483647");
    const QImage narrow = lines(169, line);
    ASSERT_GT(QFontMetrics(font).horizontalAdvance(line), narrow.width());
    EXPECT_TRUE(narrow == lines(400, line).copy(narrow.rect()));
}
