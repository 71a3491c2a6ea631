// How the components draw: bevels, list lines, labels, radio groups.
#include "platform/caption.h"
#include "platform/controls.h"

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// How many pixels of a row or column of an image are not of the colour,
// and the first of them; empty when all are.
std::string Stray(const QImage &image, QPoint from, QPoint step, int count, const QColor &colour)
{
    // Walks count pixels from `from`, moving by step each time, and counts those that differ. The
    // position and colour of the first mismatch are kept when the count leaves 0. Comparing the
    // result with "" therefore prints the report only on failure.
    int stray = 0;
    QString first;
    for (QPoint p = from; count-- > 0; p += step) {
        if (image.pixel(p) != colour.rgb() && stray++ == 0)
            first = QStringLiteral("(%1, %2) %3").arg(p.x()).arg(p.y()).arg(QColor(image.pixel(p)).name());
    }
    return stray ? QStringLiteral("%1 pixels, first %2").arg(stray).arg(first).toStdString() : std::string();
}

} // namespace

// Each bevel combination is drawn on a cream 61×37 panel. A raised outer or inner bevel lights the
// top and left edges and darkens the right and bottom. A lowered one does the reverse. A single
// border draws black all round.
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
        // Only h − 1 and w − 1 pixels are checked, because the bottom-left and top-right corners
        // belong to the dark edge.
        EXPECT_EQ(Stray(image, {0, 0}, {0, 1}, h - 1, c.topLeft), "") << "left";
        EXPECT_EQ(Stray(image, {0, 0}, {1, 0}, w - 1, c.topLeft), "") << "top";
        // Inside every bevel, the panel's own colour.
        EXPECT_EQ(image.pixel(30, 18), cream.rgb());
    }
}

// The line is drawn once in a 169-pixel box and once in a 400-pixel box. The first 169 columns of
// both must match, which proves the line is clipped rather than elided. The ASSERT makes sure the
// line really is wider than the narrow box. The horizontal scroll bar must stay hidden even when
// the line overflows.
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

// Caption's drawing must match QPainter::drawText with left, vertical-centre and single-line flags
// pixel for pixel. The cases include rectangles shorter than the font (9 high for 11 pixels), a
// tab and text too long for the rectangle. Caption's width must also equal QFontMetrics'
// horizontal advance.
TEST(Caption, DrawsAndMeasuresAsDrawTextDoes)
{
    const QStringList texts = {QStringLiteral("详解技巧"),   QStringLiteral("7"),
                               QStringLiteral("谢谢，再见"), QStringLiteral("10 题"),
                               QStringLiteral("a\tb"),       QStringLiteral("far too long to fit")};
    const struct {
        int pixels;
        bool bold;
        QRect rect;
    } cases[] = {
        {12, true, {3, 4, 120, 25}},
        {13, false, {0, 0, 120, 24}},
        {16, true, {5, 2, 60, 17}},
        {11, false, {1, 1, 40, 9}},
    };
    Caption caption;
    for (const auto &c : cases) {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPixelSize(c.pixels);
        font.setBold(c.bold);
        for (const QString &text : texts) {
            SCOPED_TRACE(
                QStringLiteral("%1 at %2 px in %3 high").arg(text).arg(c.pixels).arg(c.rect.height()).toStdString());
            // Every drawing starts from a fresh white 140×40 image with the same navy pen and
            // font, so two images differ only by the call that drew them.
            const auto drawn = [&](const std::function<void(QPainter &)> &draw) {
                QImage image(140, 40, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setPen(QColor(0, 0, 128));
                painter.setFont(font);
                draw(painter);
                return image;
            };
            const QImage expected = drawn([&](QPainter &painter) {
                painter.drawText(c.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            });
            // The same Caption draws each text twice. Anything it keeps from the first drawing
            // must give the same image the second time.
            for (int time = 0; time < 2; ++time) {
                EXPECT_TRUE(drawn([&](QPainter &painter) { caption.draw(painter, c.rect, text, font); }) == expected)
                    << "drawing " << time + 1;
            }
            EXPECT_EQ(caption.width(text, font), QFontMetrics(font).horizontalAdvance(text));
        }
    }
}

// A label repainted one column at a time must come out as it does whole:
// a column it leaves undrawn, because its text lies elsewhere, holds no ink.
TEST(Label, ARepaintOfAnyColumnDrawsItAsTheWholeLabelDoes)
{
    // The cases cover italic letters such as f and j that reach past their advance, underlines and
    // right and top alignment. They also include a set baseline of 22, text longer than the label,
    // leading and trailing spaces, and right-to-left Arabic.
    const struct {
        const char *text;
        const char *family;
        int pixels;
        bool bold, italic, underline;
        Qt::Alignment align;
        int width, baseline;
    } cases[] = {
        {"4210 - 1506=", "MS Sans Serif", 13, true, false, false, Qt::AlignCenter, 97, -1},
        {"考试时间:", "MS Sans Serif", 12, true, false, true, Qt::AlignLeft | Qt::AlignVCenter, 80, -1},
        {"fjW/", "Serif", 22, false, true, false, Qt::AlignRight | Qt::AlignTop, 60, -1},
        {"jVf", "Serif", 30, true, true, true, Qt::AlignHCenter | Qt::AlignTop, 80, 22},
        {"far too long for the label", "MS Sans Serif", 13, false, false, false, Qt::AlignHCenter, 70, -1},
        {" 10 题 ", "MS Sans Serif", 13, false, false, true, Qt::AlignRight | Qt::AlignVCenter, 90, -1},
        {"١٢٣ عربي", "Sans", 14, false, false, false, Qt::AlignLeft | Qt::AlignVCenter, 90, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TLabel label;
        QFont font(QString::fromLatin1(c.family));
        font.setPixelSize(c.pixels);
        font.setBold(c.bold);
        font.setItalic(c.italic);
        font.setUnderline(c.underline);
        label.setFont(font);
        label.setAlignment(c.align);
        label.setBaseline(c.baseline);
        label.setText(QString::fromUtf8(c.text));
        label.resize(c.width, 26);
        // At 100 % and at 200 %, where a column is two device pixels wide.
        for (const int ratio : {1, 2}) {
            // The region's top-left is passed as the target offset, so column x of a partial
            // render lands at x in the image and can be compared with the whole render.
            const auto drawn = [&](const QRegion &region) {
                QImage image(label.size() * ratio, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::white);
                label.render(&image, region.boundingRect().topLeft(), region);
                return image;
            };
            // At ratio 2 a label column is two device pixels wide, so the copy starts at x × ratio
            // and is ratio pixels wide.
            const auto column = [&](const QImage &image, int x) {
                return image.copy(x * ratio, 0, ratio, label.height() * ratio);
            };
            const QImage whole = drawn(QRegion(label.rect()));
            QImage blank(whole);
            blank.fill(Qt::white);
            // A label that drew nothing would match itself in every column, so the test first
            // requires some ink.
            ASSERT_FALSE(whole == blank) << "the label draws nothing";
            for (int x = 0; x < c.width; ++x) {
                EXPECT_TRUE(column(drawn(QRegion(x, 0, 1, label.height())), x) == column(whole, x))
                    << "column " << x << " at " << ratio << "x";
            }
        }
    }
}

namespace {

// The style's own drawing of a cell, less the focus frame.
class StyleCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        // Clearing State_HasFocus drops the focus frame, so this reference matches a list that
        // never shows focus.
        cell.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, cell, index);
    }
};

// Counts the paint events that reach a widget and the widgets in it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget)
    {
        // Filters go on the widget and on the children it has now; a child added later is not
        // counted.
        widget->installEventFilter(this);
        for (QWidget *child : widget->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a paint event and 0 otherwise. Returning false lets every
        // event through unchanged.
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

} // namespace

// A new box has its border on. With the border on, the outermost `ratio` rings of device pixels
// are black and the next ring is the white box. With it off, the outermost ring is already white.
// In both cases none of the green fill shows.
TEST(EditBox, ItsSingleBorderIsOneFlatBlackLineAllRoundAndNoneLeavesTheEdgeToTheBox)
{
    TEdit edit;
    edit.resize(89, 19);
    edit.setColor(Qt::white);
    edit.setText(QStringLiteral("12"));
    ASSERT_TRUE(edit.singleBorder()) << "a new box has its border";
    // At 100 % and at 200 %, where the line is two device pixels wide.
    for (const int ratio : {1, 2}) {
        SCOPED_TRACE(ratio);
        const auto drawn = [&] {
            QImage image(edit.size() * ratio, QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::green);
            edit.render(&image);
            return image;
        };
        // The ring of device pixels d in from the edge, all of one colour.
        const auto ring = [](const QImage &image, int d) {
            QSet<QRgb> colours;
            for (int x = d; x < image.width() - d; ++x)
                colours << image.pixel(x, d) << image.pixel(x, image.height() - 1 - d);
            for (int y = d; y < image.height() - d; ++y)
                colours << image.pixel(d, y) << image.pixel(image.width() - 1 - d, y);
            return colours;
        };
        edit.setSingleBorder(true);
        QImage image = drawn();
        for (int d = 0; d < ratio; ++d)
            EXPECT_EQ(ring(image, d), QSet<QRgb>{qRgb(0, 0, 0)}) << "the line, " << d << " in";
        EXPECT_EQ(ring(image, ratio), QSet<QRgb>{qRgb(255, 255, 255)}) << "inside the line: the box";
        edit.setSingleBorder(false);
        image = drawn();
        EXPECT_EQ(ring(image, 0), QSet<QRgb>{qRgb(255, 255, 255)}) << "no border: the box to its edge";
    }
}

// The view's own delegate must draw exactly as StyleCells does, that is, as the style minus the
// focus frame. This is checked again after each change of selection, font, column width and row
// height. The second drawing with `own` checks that whatever it kept from the first still gives
// the same image.
TEST(ListView, DrawsItsCellsAsTheStyleDoesAndAgainFromWhatItKept)
{
    // The tips list: numbers, tips cut with an ellipsis, a leading blank,
    // every alignment; a row chosen; then another font; then narrower
    // cells; then lower ones.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(12);
    font.setBold(true);
    TListView view;
    view.setGeometry(0, 0, 260, 200);
    view.setFont(font);
    view.setFontColor(QColor(0, 0, 128));
    view.setColumns({QStringLiteral("序号"), QStringLiteral("技巧"), QStringLiteral("右")});
    view.setColumnAlignments(
        {QStringLiteral("AlignLeft"), QStringLiteral("AlignHCenter"), QStringLiteral("AlignRight")});
    view.horizontalHeader()->setDefaultSectionSize(60);
    const QString tip = QStringLiteral("凑十法：算8+5，把5分成2和3，先算8+2=10，再算10+3=13。");
    const QStringList texts = {tip,       QStringLiteral(" 破十法"), QStringLiteral("9×9=81"), tip.left(9),
                               QString(), QStringLiteral("x  ")};
    for (const QString &text : texts)
        view.Add(QString::number(view.Count() + 1), {text, text});
    view.show();
    // The delegate is swapped in before each grab, so `expected` and the two own drawings come
    // from the same view state.
    const auto drawn = [&view](QAbstractItemDelegate *cells) {
        view.setItemDelegate(cells);
        return view.viewport()->grab().toImage();
    };
    QAbstractItemDelegate *own = view.itemDelegate();
    StyleCells style;
    const char *const rounds[] = {"unchosen", "a row chosen, another font", "narrower cells", "lower cells"};
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(rounds[round]);
        const QImage expected = drawn(&style);
        EXPECT_TRUE(drawn(own) == expected);
        EXPECT_TRUE(drawn(own) == expected) << "drawn again";
        // Between rounds: after round 0, row 3 (index 2) is chosen and the font grows to 15
        // pixels. After round 1, column 1 narrows to 37 pixels. After rounds 2 and 3, rows become
        // 5 pixels lower.
        if (round == 0) {
            view.selectRow(2);
            font.setPixelSize(15);
            view.setFont(font);
        } else if (round == 1) {
            view.horizontalHeader()->resizeSection(1, 37);
        } else {
            view.verticalHeader()->setDefaultSectionSize(view.verticalHeader()->defaultSectionSize() - 5);
        }
    }
}

TEST(ListView, NeitherTheFocusNorTheWindowsActivationChangesWhatItDrawsOrRepaintsIt)
{
    // The focus shows nowhere in a list: the whole row is what is chosen.
    QWidget window;
    window.setGeometry(0, 0, 300, 220);
    QLineEdit other(&window);
    TListView view(&window);
    view.setGeometry(0, 30, 260, 180);
    view.setColumns({QStringLiteral("序号"), QStringLiteral("技巧")});
    for (const char *text : {"one", "two", "three"})
        view.Add(QString::number(view.Count() + 1), {QString::fromUtf8(text)});
    view.selectRow(1);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The line edit takes the focus first, so the reference image is of an unfocused view with row
    // 1 chosen.
    other.setFocus();
    QCoreApplication::processEvents();
    const QImage unfocused = view.grab().toImage();

    // The counter is installed after the reference grab. Each count is read before the grab that
    // follows it and reset after that grab, because a grab itself paints the view.
    PaintCounter counter(&view);
    view.setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.hasFocus());
    EXPECT_EQ(counter.paints, 0) << "on taking the focus";
    EXPECT_TRUE(view.grab().toImage() == unfocused) << "focused";
    counter.paints = 0;
    other.setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "on losing the focus";
    EXPECT_TRUE(view.grab().toImage() == unfocused) << "unfocused again";

    // Nor does the window's activation, while the palette is the same in
    // an active and in an inactive window.
    ASSERT_TRUE(view.palette().isEqual(QPalette::Active, QPalette::Inactive));
    view.setFocus(Qt::TabFocusReason);
    // A second top-level window takes the activation away from the first.
    QWidget another;
    another.setGeometry(400, 0, 100, 100);
    another.show();
    counter.paints = 0;
    another.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&another));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "on the window's deactivation";
    EXPECT_TRUE(view.grab().toImage() == unfocused) << "inactive";
    counter.paints = 0;
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "on the window's activation";
}

namespace {

// How far apart two colours stand in brightness: 1 for the same, 21 for
// black and white.
double Contrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            // Each channel is scaled to 0–1 and linearised, then weighted 0.2126, 0.7152 and
            // 0.0722. The ratio adds 0.05 to each luminance: black (0) against white (1) gives
            // 1.05 / 0.05 = 21.
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How far apart two colours stand, red, green and blue taken together.
double Distance(QRgb a, QRgb b)
{
    // The straight-line distance in RGB space. It runs from 0 up to about 441 for black against
    // white, so the threshold of 100 below accepts only colours near the ink.
    return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

} // namespace

TEST(RadioGroup, IsAFrameWithTheCaptionOnItsTopLineAndTheItemsInside)
{
    const QColor sky(166, 202, 240), desktop(58, 110, 165), blue(0, 0, 255), yellow(255, 255, 0);
    const struct {
        const char *caption;
        QColor ground, ink;
        int pixels;
        QSize size;
        QStringList items;
    } cases[] = {
        {"选择范围", sky, blue, 13, {73, 241}, {"10", "20", "50", "100", "200", "500", "1000", "5000", "10000"}},
        {"算法选择", sky, blue, 11, {73, 113}, {"加减", "乘除", "综合"}},
        {"考试题数", desktop, yellow, 11, {85, 281}, {"10 题", "20 题", "30 题", "40 题", "50 题", "60 题"}},
        {"选择范围", desktop, yellow, 13, {81, 281}, {"10", "20", "50", "100", "200", "500", "1000", "5000"}},
        {"算法选择", desktop, yellow, 11, {73, 209}, {"加减", "乘除", "综合"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 on %2").arg(QString::fromUtf8(c.caption), c.ground.name()).toStdString());
        QWidget holder;
        // The holder leaves a 10-pixel margin round the group, and only the group itself is
        // grabbed.
        holder.resize(c.size + QSize(20, 20));
        TRadioGroup group(&holder);
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPixelSize(c.pixels);
        font.setBold(true);
        group.setFont(font);
        group.setGeometry(QRect(QPoint(10, 10), c.size));
        group.setTitle(QString::fromUtf8(c.caption));
        group.setColor(c.ground);
        group.setFontColor(c.ink);
        group.setItems(c.items);
        holder.show();
        const QImage shown = group.grab().toImage();
        const int w = shown.width(), h = shown.height();
        const QRgb ground = c.ground.rgb();

        // The frame: its top line right of the caption, its other lines
        // across the middle.
        int top = 0, left = 0, right = w - 1, bottom = h - 1;
        // The top line is found going down column w − 4, right of any caption. The left and right
        // lines are found along the middle row and the bottom line down the middle column, each
        // stopping at the first pixel that is not the ground.
        while (top < h && shown.pixel(w - 4, top) == ground)
            ++top;
        while (left < w && shown.pixel(left, h / 2) == ground)
            ++left;
        while (right > 0 && shown.pixel(right, h / 2) == ground)
            --right;
        while (bottom > 0 && shown.pixel(w / 2, bottom) == ground)
            --bottom;
        ASSERT_LT(top, h / 4);
        EXPECT_LE(left, 1);
        EXPECT_GE(right, w - 2);
        EXPECT_GE(bottom, h - 2);
        // It shows on its ground.
        double contrast = 0;
        // Within the two columns from the left line, over the middle half of the height, some
        // pixel must have a contrast of at least 2 against the ground, so the frame is visible.
        for (int y = h / 4; y < h * 3 / 4; ++y)
            for (int x = left; x < left + 2; ++x)
                contrast = std::max(contrast, Contrast(shown.pixel(x, y), ground));
        EXPECT_GE(contrast, 2.0);

        // The caption's letters, indented, and the top line runs through them.
        int inkTop = h, inkBottom = -1, inkLeft = w;
        // Ink is any pixel within distance 100 of the font colour above the first item. The
        // caption must reach both above and below the top line and start at least 5 pixels right
        // of the left line.
        for (int y = 0; y < group.button(0)->y(); ++y)
            for (int x = 0; x < w; ++x)
                if (Distance(shown.pixel(x, y), c.ink.rgb()) < 100) {
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                    inkLeft = std::min(inkLeft, x);
                }
        EXPECT_LT(inkTop, top);
        EXPECT_GT(inkBottom, top);
        EXPECT_GE(inkLeft, left + 5);

        // The items in one column, evenly spread inside the frame, the first
        // clear of its top line.
        EXPECT_GE(group.button(0)->y(), top + 4);
        const QRect first = group.button(0)->geometry();
        for (int i = 0; i < c.items.size(); ++i) {
            const QRect item = group.button(i)->geometry();
            EXPECT_EQ(item.left(), first.left());
            EXPECT_EQ(item.width(), first.width());
            EXPECT_LE(std::abs(item.height() - first.height()), 1);
            if (i > 0) {
                // Each item starts on the row after the previous one ends, with no gap. Heights
                // stay within one pixel of the first item's.
                EXPECT_EQ(item.top(), group.button(i - 1)->geometry().bottom() + 1);
            }
            // Every item must stay more than a pixel inside the left, right and bottom lines.
            EXPECT_GT(item.left(), left + 1);
            EXPECT_LT(item.right(), right - 1);
            EXPECT_LT(item.bottom(), bottom - 1);
        }
    }
}
