// The list view and the memo that the tips window is made of.
#include "platform/controls.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class tipsListView : public testing::Test {
protected:
    void SetUp() override
    {
        view.setGeometry(0, 0, 300, 300);
        view.setColumnCount(2);
        auto *number = new QTableWidgetItem(QStringLiteral("No"));
        number->setTextAlignment(Qt::AlignRight);
        view.setHorizontalHeaderItem(0, number);
        auto *text = new QTableWidgetItem(QStringLiteral("Text"));
        text->setTextAlignment(Qt::AlignCenter);
        view.setHorizontalHeaderItem(1, text);
        view.horizontalHeader()->setDefaultSectionSize(50);
        for (const char *t : {"one", "<b>two</b>", "three"})
            view.Add(QString::number(view.Count() + 1), {QString::fromUtf8(t)});
        view.OnClick = [this](QObject *) { events.append(QStringLiteral("click")); };
        view.OnDblClick = [this](QObject *) { events.append(QStringLiteral("dblclick")); };
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QPoint rowPoint(int row) const { return view.visualRect(view.model()->index(row, 1)).center(); }
    QPoint belowRows() const { return {100, view.viewport()->height() - 5}; }

    TListView view;
    QStringList events;
};

TEST_F(tipsListView, RowsHoldTheirTextsAsTheyAreAndFollowTheColumnAlignment)
{
    ASSERT_EQ(view.Count(), 3);
    EXPECT_EQ(view.Text(1, 0), "2");
    EXPECT_EQ(view.Text(1, 1), "<b>two</b>");
    EXPECT_EQ(view.item(1, 1)->data(Qt::DisplayRole).toString(), "<b>two</b>");
    // The first column is left-aligned whatever its header says.
    EXPECT_EQ(view.item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(view.item(0, 1)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_FALSE(view.item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(view.columnWidth(0), 50);
    EXPECT_EQ(view.columnWidth(0) + view.columnWidth(1), view.viewport()->width());

    view.Clear();
    EXPECT_EQ(view.Count(), 0);
    EXPECT_EQ(view.ItemIndex(), -1);
    EXPECT_EQ(view.horizontalHeaderItem(1)->text(), "Text");
    view.Add(QStringLiteral("1"), {QStringLiteral("again")});
    EXPECT_EQ(view.Text(0, 1), "again");
}

TEST_F(tipsListView, ClickSelectsTheWholeRowAndBelowTheRowsSelectsNothing)
{
    EXPECT_EQ(view.ItemIndex(), -1);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rowPoint(2));
    EXPECT_EQ(view.ItemIndex(), 2);
    EXPECT_EQ(view.selectedItems().size(), 2);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rowPoint(0));
    EXPECT_EQ(view.ItemIndex(), 0);
    EXPECT_EQ(view.selectedItems().size(), 2);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, belowRows());
    EXPECT_EQ(view.ItemIndex(), -1);
    EXPECT_TRUE(view.selectedItems().isEmpty());
    EXPECT_EQ(events, (QStringList{"click", "click", "click"}));

    // Right clicks are no clicks.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, rowPoint(1));
    EXPECT_EQ(events.size(), 3);
}

TEST_F(tipsListView, DoubleClickComesAfterItsClickAndEditsNothing)
{
    const QPoint at = rowPoint(1);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(events, (QStringList{"click", "dblclick"}));
    EXPECT_EQ(view.ItemIndex(), 1);
    EXPECT_TRUE(view.findChildren<QLineEdit *>().isEmpty());
    EXPECT_EQ(view.Text(1, 1), "<b>two</b>");
}

TEST_F(tipsListView, HeaderDoesNotReactToClicks)
{
    QHeaderView *header = view.horizontalHeader();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rowPoint(1));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(1) + 20, 5));
    EXPECT_EQ(view.ItemIndex(), 1);
    EXPECT_EQ(view.selectedItems().size(), 2);
    EXPECT_EQ(events, QStringList{"click"});
}

struct KeyCase {
    const char *name;
    bool readOnly;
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
    memo.moveCursor(QTextCursor::End);
    memo.setReadOnly(c.readOnly);
    QString seen;
    memo.OnKeyPress = [&](QObject *, QChar &key) {
        seen += key;
        c.filter(key);
    };
    QTest::keyClicks(&memo, QStringLiteral("a1"));
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClick(&memo, Qt::Key_Shift); // types nothing, so no character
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

TEST(tipsMemo, PlainTextLinesAndWrapping)
{
    TMemo memo;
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
