// The list box, the list view and the memo that the tips window is made of.
#include "context_menu.h"
#include "platform/controls.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Fixture: a shown 300 by 300 list view with the columns "No" and "Text" and three rows numbered 1
// to 3, whose OnClick and OnDblClick handlers append "click" or "dblclick" to events, so each test
// can check both how many events there were and in what order.
class tipsListView : public testing::Test {
protected:
    void SetUp() override
    {
        view.setGeometry(0, 0, 300, 300);
        view.setColumns({QStringLiteral("No"), QStringLiteral("Text")});
        // The "No" header asks for right alignment, but the first test shows that only the header
        // follows it, while that column's cells stay left-aligned.
        view.setColumnAlignments({QStringLiteral("AlignRight"), QStringLiteral("AlignCenter")});
        // With a 50-pixel first column, the first test checks that the second column takes the
        // rest of the viewport's width.
        view.horizontalHeader()->setDefaultSectionSize(50);
        // Each number is Count() + 1 taken before the Add, so the three rows get "1", "2" and "3".
        for (const char *t : {"one", "<b>two</b>", "three"})
            view.Add(QString::number(view.Count() + 1), {QString::fromUtf8(t)});
        view.OnClick = [this](QObject *) { events.append(QStringLiteral("click")); };
        view.OnDblClick = [this](QObject *) { events.append(QStringLiteral("dblclick")); };
        view.show();
        // Clicks and visualRect need a mapped window; an ASSERT failing in SetUp stops the test
        // before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QModelIndex cell(int row, int column) const { return view.model()->index(row, column); }
    // visualRect is in viewport coordinates, the same ones the clicks sent to viewport() use; a
    // row scrolled out of sight gives a point outside the viewport, so far rows are scrolled to
    // first.
    QPoint rowPoint(int row) const { return view.visualRect(cell(row, 1)).center(); }
    // Five pixels above the viewport's bottom edge, which is below the third row, since each row
    // is the font height plus 4.
    QPoint belowRows() const { return {100, view.viewport()->height() - 5}; }
    // selectedIndexes counts cells, so one whole row of the two columns counts 2.
    qsizetype selectedCells() const { return view.selectionModel()->selectedIndexes().size(); }

    TListView view;
    QStringList events;
};

TEST_F(tipsListView, RowsHoldTheirTextsAsTheyAreAndFollowTheColumnAlignment)
{
    ASSERT_EQ(view.Count(), 3);
    EXPECT_EQ(view.Text(1, 0), "2");
    EXPECT_EQ(view.Text(1, 1), "<b>two</b>");
    EXPECT_EQ(cell(1, 1).data().toString(), "<b>two</b>");
    // A row past the end and a column past the last both read as an empty string rather than
    // failing.
    EXPECT_EQ(view.Text(7, 1), "");
    EXPECT_EQ(view.Text(1, 2), "");
    // The first column is left-aligned whatever its header says.
    EXPECT_EQ(cell(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(cell(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(cell(0, 1).flags() & Qt::ItemIsEditable);
    EXPECT_EQ(view.columnWidth(0), 50);
    // The second column stretches, so the two widths add up to the viewport width exactly.
    EXPECT_EQ(view.columnWidth(0) + view.columnWidth(1), view.viewport()->width());
    // One height for every row, fitted to the font.
    EXPECT_EQ(view.rowHeight(2), view.fontMetrics().height() + 4);
    // A new font refits the rows, and every row gets the same new height.
    QFont big = view.font();
    big.setPixelSize(30);
    view.setFont(big);
    EXPECT_EQ(view.rowHeight(0), QFontMetrics(big).height() + 4);
    EXPECT_EQ(view.rowHeight(2), view.rowHeight(0));

    // Clear empties the rows and the selection but keeps the columns, as the header text read
    // afterwards shows.
    view.Clear();
    EXPECT_EQ(view.Count(), 0);
    EXPECT_EQ(view.ItemIndex(), -1);
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), "Text");
    // Sub-items beyond the columns are dropped; missing ones are empty.
    view.Add(QStringLiteral("1"), {QStringLiteral("again"), QStringLiteral("extra")});
    view.Add(QStringLiteral("2"));
    EXPECT_EQ(view.Text(0, 1), "again");
    EXPECT_EQ(view.Text(1, 0), "2");
    EXPECT_EQ(view.Text(1, 1), "");
    EXPECT_EQ(view.model()->columnCount(), 2);
}

TEST_F(tipsListView, ClickSelectsTheWholeRowAndBelowTheRowsSelectsNothing)
{
    EXPECT_EQ(view.ItemIndex(), -1);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rowPoint(2));
    EXPECT_EQ(view.ItemIndex(), 2);
    EXPECT_EQ(selectedCells(), 2);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rowPoint(0));
    EXPECT_EQ(view.ItemIndex(), 0);
    EXPECT_EQ(selectedCells(), 2);
    // A click that hits no row clears the selection and still counts as a click, which makes three
    // events.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, belowRows());
    EXPECT_EQ(view.ItemIndex(), -1);
    EXPECT_EQ(selectedCells(), 0);
    EXPECT_EQ(events, (QStringList{"click", "click", "click"}));

    // Right clicks are no clicks.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, rowPoint(1));
    EXPECT_EQ(events.size(), 3);
}

TEST_F(tipsListView, DoubleClickComesAfterItsClickAndEditsNothing)
{
    const QPoint at = rowPoint(1);
    // The press, release, double-click, release order matches the events a real double-click
    // gives; only one "click" is expected, so the double-click event raises "dblclick" and no
    // second click.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(events, (QStringList{"click", "dblclick"}));
    EXPECT_EQ(view.ItemIndex(), 1);
    // No QLineEdit child means the double-click opened no cell editor, and the text stays as it
    // was.
    EXPECT_TRUE(view.findChildren<QLineEdit *>().isEmpty());
    EXPECT_EQ(view.Text(1, 1), "<b>two</b>");
}

TEST_F(tipsListView, HeaderDoesNotReactToClicks)
{
    QHeaderView *header = view.horizontalHeader();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rowPoint(1));
    // Twenty pixels into the "Text" header section: neither the selection nor the events change.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(1) + 20, 5));
    EXPECT_EQ(view.ItemIndex(), 1);
    EXPECT_EQ(selectedCells(), 2);
    EXPECT_EQ(events, QStringList{"click"});
}

TEST_F(tipsListView, RowsAddedInAnUpdateReachTheViewInOneInsertion)
{
    QAbstractItemModel *model = view.model();
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    // The updates nest: the first EndUpdate only closes the inner one, so the model still has 0
    // rows afterwards.
    view.BeginUpdate();
    view.Clear();
    view.BeginUpdate();
    for (int i = 1; i <= 1000; ++i)
        view.Add(QString::number(i), {QStringLiteral("tip %1").arg(i)});
    view.EndUpdate();
    // The list knows its rows at once; the view only when the update ends.
    EXPECT_EQ(view.Count(), 1000);
    EXPECT_EQ(view.Text(999, 1), "tip 1000");
    EXPECT_EQ(model->rowCount(), 0);
    view.EndUpdate();
    ASSERT_EQ(inserted.size(), 1);
    // The rowsInserted arguments are the parent, the first row and the last row, so one insertion
    // covers rows 0 to 999.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 999);
    EXPECT_EQ(model->rowCount(), 1000);
    EXPECT_EQ(view.verticalHeader()->count(), 1000);

    // Row 999 must be scrolled into view, or rowPoint would fall outside the viewport.
    view.scrollToBottom();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rowPoint(999));
    EXPECT_EQ(view.ItemIndex(), 999);

    // Outside an update a row shows as it is added; an unpaired end changes nothing.
    view.EndUpdate();
    view.Add(QStringLiteral("1001"), {QStringLiteral("last")});
    // Outside an update each Add raises its own insertion at once, which makes this the second
    // signal.
    EXPECT_EQ(inserted.size(), 2);
    EXPECT_EQ(model->rowCount(), 1001);
    EXPECT_EQ(cell(1000, 1).data().toString(), "last");
}

TEST_F(tipsListView, RowsKeptElsewhereAreMadeOnlyWhenShown)
{
    constexpr int Rows = 100'000;
    QAbstractItemModel *model = view.model();
    QSet<int> asked;
    // The callback records every row it is asked for; column 0 gives row + 1 and any other column
    // gives "tip" and the row, so row 99999 reads "100000" and "tip 99999".
    const auto keptElsewhere = [&](int row, int column) {
        asked.insert(row);
        return column == 0 ? QString::number(row + 1) : QStringLiteral("tip %1").arg(row);
    };
    // A row is selected first, so the next lines can show that SetRows drops the selection.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rowPoint(1));
    ASSERT_EQ(view.ItemIndex(), 1);

    // In place of the rows it had, with no row selected.
    view.SetRows(Rows, keptElsewhere);
    EXPECT_EQ(view.Count(), Rows);
    EXPECT_EQ(model->rowCount(), Rows);
    EXPECT_EQ(view.ItemIndex(), -1);
    // A synchronous repaint makes the view fetch its visible rows now.
    view.viewport()->repaint();
    EXPECT_FALSE(asked.isEmpty());
    // About a dozen rows fit in 300 pixels, so fewer than 50 asked shows the other 100000 were
    // never made.
    EXPECT_LT(asked.size(), 50) << "rows were made that are not on show";
    EXPECT_EQ(cell(0, 1).data().toString(), "tip 0");
    EXPECT_EQ(view.Text(Rows - 1, 0), "100000");
    EXPECT_EQ(view.Text(Rows - 1, 1), "tip 99999");
    // Row -1, row 100000, column 2 and column -1 are all outside the rows and columns, and each
    // reads as empty.
    for (const auto &[row, column] : {std::pair{-1, 0}, {Rows, 0}, {0, 2}, {0, -1}})
        EXPECT_EQ(view.Text(row, column), "") << row << ", " << column;

    view.scrollToBottom();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rowPoint(Rows - 1));
    EXPECT_EQ(view.ItemIndex(), Rows - 1);

    // Rows of its own follow them.
    view.Add(QStringLiteral("own"), {QStringLiteral("last")});
    EXPECT_EQ(view.Count(), Rows + 1);
    EXPECT_EQ(model->rowCount(), Rows + 1);
    EXPECT_EQ(cell(Rows, 1).data().toString(), "last");

    // Within an update they reach the view at its end.
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    view.BeginUpdate();
    // Inside an update, SetRows replaces the rows in the list at once, while the model shows none
    // until EndUpdate.
    view.SetRows(7, keptElsewhere);
    EXPECT_EQ(view.Count(), 7);
    EXPECT_EQ(model->rowCount(), 0);
    view.EndUpdate();
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(model->rowCount(), 7);

    view.Clear();
    asked.clear();
    EXPECT_EQ(view.Count(), 0);
    EXPECT_EQ(view.Text(0, 1), "");
    // asked was emptied right after Clear, so reading row 0 of the empty list did not call the old
    // callback.
    EXPECT_TRUE(asked.isEmpty());
}

TEST(tipsListBox, ShowsLinesKeptElsewhereAndItsOwnAfterThem)
{
    QList<int> asked;
    TListBox box;
    box.Add(QStringLiteral("plain"));
    // An empty string is kept as a line of its own.
    box.Add(QString());
    EXPECT_EQ(box.Count(), 2);
    EXPECT_EQ(box.Lines(), (QStringList{"plain", ""}));
    EXPECT_EQ(box.model()->index(0, 0).data().toString(), "plain");

    // They take the place of its lines, and are asked for when needed.
    box.SetLines(3, [&](int index) {
        asked.append(index);
        return QStringLiteral("kept %1").arg(index);
    });
    // SetLines asks for no line up front.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(box.Count(), 3);
    EXPECT_EQ(box.model()->rowCount(), 3);
    EXPECT_EQ(box.Line(2), "kept 2");
    EXPECT_EQ(box.model()->index(1, 0).data().toString(), "kept 1");
    // Each read, through Line or through the model, calls the callback for just that line, in the
    // order read.
    EXPECT_EQ(asked, (QList<int>{2, 1}));
    box.Add(QStringLiteral("own"));
    EXPECT_EQ(box.Lines(), (QStringList{"kept 0", "kept 1", "kept 2", "own"}));
    EXPECT_EQ(box.model()->index(3, 0).data().toString(), "own");
    asked.clear();
    for (int outside : {-1, 4})
        EXPECT_EQ(box.Line(outside), "");
    // Indexes outside the lines give an empty string without calling the callback.
    EXPECT_TRUE(asked.isEmpty());

    box.Clear();
    EXPECT_EQ(box.Count(), 0);
    EXPECT_EQ(box.model()->rowCount(), 0);
    EXPECT_EQ(box.Line(0), "");
    box.Add(QStringLiteral("again"));
    EXPECT_EQ(box.Lines(), QStringList{"again"});
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(box.model()->flags(box.model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST(tipsListBox, LinesAddedInAnUpdateReachTheViewInOneInsertionAndShareOneHeight)
{
    TListBox box;
    box.setGeometry(0, 0, 200, 200);
    QSignalSpy inserted(box.model(), &QAbstractItemModel::rowsInserted);
    box.BeginUpdate();
    for (int i = 0; i < 500; ++i)
        box.Add(QString::number(i));
    EXPECT_EQ(box.Count(), 500);
    EXPECT_EQ(box.model()->rowCount(), 0);
    box.EndUpdate();
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(box.model()->rowCount(), 500);
    EXPECT_EQ(box.Line(499), "499");

    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The natural row height, taken while no item height has been set.
    const int fitted = box.visualRect(box.model()->index(0, 0)).height();
    EXPECT_GT(fitted, 0);
    // One item height applies to every row, the first and the last alike; setting 0 returns the
    // rows to the fitted height.
    box.setItemHeight(fitted + 17);
    for (int row : {0, 499})
        EXPECT_EQ(box.visualRect(box.model()->index(row, 0)).height(), fitted + 17);
    box.setItemHeight(0);
    EXPECT_EQ(box.visualRect(box.model()->index(0, 0)).height(), fitted);
}

// One key case: its listing name, whether the memo is read-only, the filter applied to each typed
// character, and the text expected afterwards.
struct KeyCase {
    const char *name;
    bool readOnly;
    // The filter may change the character in place or make it null to refuse it.
    std::function<void(QChar &)> filter;
    QString expected;
};

// Names the case in test listings.
void PrintTo(const KeyCase &c, std::ostream *out)
{
    *out << c.name;
}

class tipsMemoKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(tipsMemoKeys, FilterSeesEachTypedCharacter)
{
    const KeyCase &c = GetParam();
    TMemo memo;
    memo.setText(QStringLiteral("x"));
    // The cursor goes after "x", so typed text follows it.
    memo.moveCursor(QTextCursor::End);
    memo.setReadOnly(c.readOnly);
    QString seen;
    // The character is recorded before the filter sees it, so seen lists every typed character,
    // even ones the filter then refuses.
    memo.OnKeyPress = [&](QObject *, QChar &key) {
        seen += key;
        c.filter(key);
    };
    QTest::keyClicks(&memo, QStringLiteral("a1"));
    // Return reaches the handler as CR (13) and, when it is left alone, enters the text as "\n".
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClick(&memo, Qt::Key_Shift); // types nothing, so no character
    // In the read-only case as well the handler sees every character, although nothing is
    // inserted.
    EXPECT_EQ(seen, QStringLiteral("a1\r"));
    EXPECT_EQ(memo.text(), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, tipsMemoKeys,
    testing::Values(KeyCase{"Unchanged", false, [](QChar &) {}, "xa1\n"},
                    KeyCase{"EnterDropped", false, [](QChar &k) { if (k == QChar(13)) k = QChar(); }, "xa1"},
                    KeyCase{"Replaced", false, [](QChar &k) { if (k == QLatin1Char('1')) k = QLatin1Char('#'); }, "xa#\n"},
                    KeyCase{"ReadOnlyTypesNothing", true, [](QChar &k) { k = QLatin1Char('#'); }, "x"}),
    [](const testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(tipsMemo, MenuShowsNoShortcutItsKeyFilterRefuses)
{
    TMemo memo;
    memo.setText(QStringLiteral("ab"));
    memo.selectAll();
    // Clipboard text makes paste possible, so an absent Ctrl+V can only come from the key filter.
    QGuiApplication::clipboard()->setText(QStringLiteral("c"));
    const QStringList all{"Ctrl+Z", "Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+A"};
    QString asked;
    memo.OnKeyPress = [&](QObject *, QChar &key) {
        asked += key;
        if (key == QChar(13))
            key = QChar(); // as the tips window's input does
    };
    {
        const ContextMenu menu(&memo);
        ASSERT_NE(menu.menu(), nullptr);
        for (const QString &shortcut : all)
            EXPECT_TRUE(menu.shortcuts().contains(shortcut)) << shortcut.toStdString();
    }
    // 0x16 and 0x01 are the control characters of Ctrl+V and Ctrl+A; refusing them removes those
    // two shortcuts from the menu.
    memo.OnKeyPress = [&](QObject *, QChar &key) {
        asked += key;
        if (key == QChar(0x16) || key == QChar(0x01))
            key = QChar();
    };
    {
        const ContextMenu menu(&memo);
        EXPECT_FALSE(menu.shortcuts().contains(QStringLiteral("Ctrl+V")));
        EXPECT_FALSE(menu.shortcuts().contains(QStringLiteral("Ctrl+A")));
        for (const char *kept : {"Ctrl+Z", "Ctrl+X", "Ctrl+C"})
            EXPECT_TRUE(menu.shortcuts().contains(QString::fromLatin1(kept))) << kept;
        // Only the shortcut labels go: the number of menu entries does not change.
        EXPECT_EQ(menu.menu()->actions().size(), 9); // the entries all stay
    }
    // Across both menus, the filter was never offered Enter.
    EXPECT_FALSE(asked.contains(QChar(13)));
}

TEST(tipsMemo, PlainTextLinesAndWrapping)
{
    TMemo memo;
    // Markup stays literal text and "\n" splits the lines; after Clear, Lines() is empty and not
    // one empty line.
    memo.setText(QStringLiteral("<b>one</b>\ntwo"));
    EXPECT_EQ(memo.text(), "<b>one</b>\ntwo");
    EXPECT_EQ(memo.Lines(), (QStringList{"<b>one</b>", "two"}));
    EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    memo.Clear();
    EXPECT_EQ(memo.text(), "");
    EXPECT_TRUE(memo.Lines().isEmpty());
}

} // namespace
