// The drill window, driven through its widgets on the offscreen screen.
#include "context_menu.h"
#include "drills/lianxi.h"
#include "drills/question.h"
#include "drills/records.h"
#include "fake_environment.h"
#include "file_limits.h"
#include "key_strokes.h"
#include "platform/application.h"
#include "platform/random.h"
#include "ui_lianxi.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using namespace lianxi;

namespace {

// Which way one confirm ends in the confirm table. Nothing counts nothing and shows no box. Right
// and Wrong count the answer, play a sound and list the line. Error shows one error box and leaves
// the counts, the box and the question as they were.
enum Outcome { Nothing, Right, Wrong, Error };

// The message box text expected when the results or a save are asked for before any answer is
// counted; it is compared with entries of boxTexts().
const QString NothingAnswered = QStringLiteral("本次学习还没有记录！");
// The message box text expected after every record file of a save was written.
const QString Saved = QStringLiteral("保存完成！");

// Gives each test a fake environment and a fresh temporary program folder. The window lives in the
// global Form2, which open() creates; a test deletes it before opening another, or leaves it to
// TearDown.
class DrillWindow : public testing::Test {
protected:
    // Points the fake environment at the temporary folder. The sound folder and the four record
    // folders are made up front, so a save fails only where a test removes or blocks one of them.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        env().folder = dir.path();
        env().userLocale = QLocale(QStringLiteral("zh_CN")); // 2008/5/12 in its short format
        // Lxdui and Lxcuo take a practice's right and wrong lists, and jjdui and jjcuo a
        // competition's, as the save tests read them back.
        for (const char *folder : {"Sound", "Lxdui", "Lxcuo", "jjdui", "jjcuo"})
            QDir(dir.path()).mkdir(QString::fromLatin1(folder));
        // The drill as the program starts it.
        state = {};
    }

    void TearDown() override
    {
        // Deleting a null pointer does nothing, so tests that already deleted their window pass
        // through here as well.
        delete Form2;
        // Destroying the window must itself clear the global Form2; the reset after it keeps the
        // next test from ever seeing a stale pointer.
        EXPECT_EQ(Form2, nullptr);
        Form2 = nullptr;
    }

    // Opens a drill window as the main menu does.
    void open(const QString &mode = drills::PracticeTitle)
    {
        // CreateForm fills the global Form2. SetMode then gets the mode title and the restart
        // button's text: one text for the practice title and another for every other title.
        Application->CreateForm(Form2);
        Form2->SetMode(mode, mode == drills::PracticeTitle ? QStringLiteral("重新练习") : QStringLiteral("重新竞技"));
        // ui points into this window only; after a test deletes Form2 it must call open() again
        // before touching ui.
        ui = Form2->ui();
        Form2->show();
        // Waiting for exposure makes the pixel grabs and the mouse clicks act on a window that is
        // really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    }
    // Opens it as the user meets it: the window active, keys going where
    // its focus is.
    void openActive(const QString &mode = drills::PracticeTitle)
    {
        open(mode);
        // Strokes with a null target sends keys to QApplication::focusWidget(), which stays null
        // while no window is active, so keyboard tests open through here rather than open().
        Form2->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    }

    // The environment belongs to scope and lasts the whole test; clearing its boxes, events or
    // sounds mid-test narrows what a later check sees.
    FakeEnvironment &env() { return scope.env(); }
    // Every record path is relative to the temporary folder that env().folder was set to.
    QString path(const QString &relative) const { return dir.filePath(relative); }
    // The name of the day's record files: 2008/5/12 with its slashes mended.
    QString today() const { return QStringLiteral("2008-5-12.txt"); }

    void click(QWidget *control) { QTest::mouseClick(control, Qt::LeftButton); }
    // SpeedButton4 is the bottom bar's start button, whose text the first test checks.
    void start() { click(ui->SpeedButton4); }
    void pad(char digit)
    {
        // The pad's digits are SpeedButton5 to SpeedButton14 in digit order, so '7' gives 5 + 7 =
        // SpeedButton12. The argument must be '0' to '9'.
        click(Form2->findChild<TSpeedButton *>(QStringLiteral("SpeedButton%1").arg(5 + digit - '0')));
    }
    // keyClicks sends one key event per Latin-1 character, so the answer box's key filter judges
    // each character on its own.
    void type(const char *keys) { QTest::keyClicks(ui->Edit1, QString::fromLatin1(keys)); }
    // SpeedButton15 confirms; it stays disabled until a start and again after a competition's time
    // runs out.
    void confirm() { click(ui->SpeedButton15); }

    // Puts a known question on show, as a draw would have.
    void pose(int first, char op, int second, int result)
    {
        // Only the two labels and the kept operator and answer are set. QuestionKind and the
        // operand fields of state keep the last draw, yet the listed line follows the pose:
        // pose(9, '-', 4, 5) with 6 entered lists 9-4=6.
        ui->Label2->setText(QString::number(first));
        ui->Label3->setText(QString::number(second));
        state.OperatorText = QString(QLatin1Char(op));
        state.CurrentAnswer = result;
    }

    // Answers the question on show, right or wrong.
    void answer(bool right)
    {
        // A wrong answer is the right one plus one, so it can never match; setText replaces
        // whatever the box held before the confirm.
        ui->Edit1->setText(QString::number(right ? state.CurrentAnswer : state.CurrentAnswer + 1));
        confirm();
    }

    QStringList boxTexts()
    {
        // Collects the text of every message box the fake environment recorded since it was last
        // cleared, in the order shown.
        QStringList texts;
        for (const ShownBox &box : env().boxes)
            texts.append(box.text);
        return texts;
    }

    // The operator pictures on show, by kind.
    QList<int> signsShown() const
    {
        // Returns the kind numbers 1 to 4 of every visible operator picture, from Image9 to
        // Image12 in that order. A single question should therefore give a one-element list equal
        // to its QuestionKind.
        QList<int> shown;
        const TImage *signs[] = {ui->Image9, ui->Image10, ui->Image11, ui->Image12};
        for (int i = 0; i < 4; ++i)
            if (!signs[i]->isHidden())
                shown.append(i + 1);
        return shown;
    }

    bool bottomBarEnabled() const
    {
        // True only when all four bottom-bar buttons are enabled. A mixed bar makes both this and
        // bottomBarDisabled false, so each check is strict.
        return ui->SpeedButton1->isEnabled() && ui->SpeedButton2->isEnabled() && ui->SpeedButton3->isEnabled() &&
               ui->SpeedButton4->isEnabled();
    }
    bool bottomBarDisabled() const
    {
        return !ui->SpeedButton1->isEnabled() && !ui->SpeedButton2->isEnabled() && !ui->SpeedButton3->isEnabled() &&
               !ui->SpeedButton4->isEnabled();
    }

    void runnerSteps(int steps)
    {
        // Calls the one-second timer's handler directly, so a competition's clock moves without
        // waiting. Each call moves Image3 left by one: 100 steps take it from 672 to 572, and 591
        // steps to 81.
        for (int i = 0; i < steps; ++i)
            Form2->Timer2Timer(Form2->Timer2);
    }

    // Members are destroyed in reverse order, so the temporary folder is removed before the fake
    // environment's scope ends.
    FakeEnvironmentScope scope;
    // A fresh, uniquely named folder for each test, deleted with all its files when the fixture
    // ends.
    QTemporaryDir dir;
    Ui::TForm2 *ui = nullptr;
};

} // namespace

TEST_F(DrillWindow, OpensReadyInItsDesignState)
{
    // Answering is set in advance so the check that follows shows that open() clears it.
    state.Answering = true; // whatever an earlier drill left
    open();
    EXPECT_FALSE(state.Answering);
    EXPECT_EQ(state.FrameStep, 0);
    EXPECT_EQ(Form2->size(), QSize(792, 573));
    EXPECT_TRUE(Form2->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(ui->Edit1->isReadOnly());
    EXPECT_TRUE(ui->Edit1->text().isEmpty());
    EXPECT_FALSE(ui->SpeedButton15->isEnabled());
    EXPECT_TRUE(ui->Label2->text().isEmpty());
    EXPECT_TRUE(ui->Label3->text().isEmpty());
    EXPECT_TRUE(ui->Image2->isHidden());
    EXPECT_TRUE(signsShown().isEmpty());
    // frames() are the runner's pictures: all hidden at first and stacked at the start column 672,
    // where a competition's restart puts them back.
    for (QWidget *frame : Form2->frames()) {
        EXPECT_TRUE(frame->isHidden());
        EXPECT_EQ(frame->geometry(), QRect(672, 40, 41, 41));
    }
    EXPECT_FALSE(Form2->Timer1->Enabled());
    EXPECT_FALSE(Form2->Timer2->Enabled());
    // Timer1, at 50 ms, advances the frame cycle, and Timer2, at 1000 ms, moves the runner one
    // step; both stay off until a competition starts.
    EXPECT_EQ(Form2->Timer1->Interval(), 50);
    EXPECT_EQ(Form2->Timer2->Interval(), 1000);
    EXPECT_TRUE(ui->Panel2->isHidden());
    EXPECT_TRUE(ui->Label1->isHidden());
    EXPECT_EQ(ui->ListBox1->Count(), 0);
    EXPECT_EQ(ui->ListBox2->Count(), 0);
    // The range choice starts on its first item, whose text 10 becomes the first draw's range, and
    // the kind choice on index 0.
    EXPECT_EQ(ui->RadioGroup1->itemText(), QStringLiteral("10"));
    EXPECT_EQ(ui->RadioGroup2->itemIndex(), 0);
    EXPECT_TRUE(bottomBarEnabled());
    // The bottom bar's words are the buttons' own texts, for screen readers too.
    EXPECT_EQ(ui->SpeedButton4->text(), QStringLiteral("开始"));
    EXPECT_EQ(ui->SpeedButton3->text(), QStringLiteral("查看"));
    EXPECT_EQ(ui->SpeedButton2->text(), QStringLiteral("保存"));
    EXPECT_EQ(ui->SpeedButton1->text(), QStringLiteral("离开"));
}

TEST_F(DrillWindow, ComponentsLieWhereTheLayoutPutsThem)
{
    open();
    const struct {
        const char *name;
        QRect place;
    } cases[] = {
        {"SpeedButton1", {584, 464, 161, 73}},  {"SpeedButton2", {416, 464, 161, 73}},
        {"SpeedButton3", {240, 464, 161, 73}},  {"SpeedButton4", {64, 464, 161, 73}},
        {"Label1", {120, 34, 281, 16}},         {"Label2", {80, 224, 169, 73}},
        {"Label3", {312, 224, 169, 65}},        {"Image2", {496, 240, 36, 36}},
        {"Image9", {264, 240, 36, 36}},         {"Image12", {264, 240, 36, 36}},
        {"Label12", {712, 16, 29, 25}},         {"Label13", {744, 16, 29, 25}},
        {"RadioGroup1", {8, 152, 73, 241}},     {"RadioGroup2", {8, 32, 73, 113}},
        {"Panel1", {8, 392, 753, 65}},          {"SpeedButton5", {8, 8, 57, 49}},
        {"SpeedButton14", {512, 8, 57, 49}},    {"SpeedButton15", {576, 8, 81, 49}},
        {"SpeedButton18", {664, 8, 81, 49}},    {"Edit1", {544, 220, 225, 70}},
        {"Panel2", {104, 56, 617, 401}},        {"ListBox1", {104, 48, 169, 273}},
        {"ListBox2", {384, 48, 169, 273}},      {"SpeedButton17", {16, 328, 185, 65}},
        {"SpeedButton19", {216, 328, 185, 65}}, {"SpeedButton16", {416, 328, 185, 65}},
    };
    // ASSERT_NE ends the test at a missing control, since geometry() on a null pointer would
    // crash.
    for (const auto &c : cases) {
        const auto *control = Form2->findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->geometry(), c.place) << c.name;
    }
    // The results panel lies over the question row and the pad.
    EXPECT_GT(Form2->children().indexOf(ui->Panel2), Form2->children().indexOf(ui->Edit1));
    EXPECT_GT(Form2->children().indexOf(ui->Panel2), Form2->children().indexOf(ui->Panel1));
}

// Only the mode title "口算竞技篇" itself is a competition.
TEST_F(DrillWindow, PracticeStartShowsAQuestionAndLeavesTheClockAlone)
{
    // Only the exact competition title may start the clocks; each near-miss title and the empty
    // one must run as a practice.
    for (const QString &mode : {drills::PracticeTitle, QStringLiteral("口算竞技篇X"), QStringLiteral("X口算竞技篇"),
                                QStringLiteral("口算竞技"), QString()}) {
        SCOPED_TRACE(mode.toStdString());
        open(mode);
        // The counts are preset to 5 so that the start is seen resetting them to zero.
        state.RightCount = state.WrongCount = state.TotalCount = 5;
        start();
        EXPECT_TRUE(state.Answering);
        EXPECT_EQ(state.TotalCount, 0);
        EXPECT_EQ(state.RightCount, 0);
        EXPECT_FALSE(ui->Edit1->isReadOnly());
        EXPECT_TRUE(ui->SpeedButton15->isEnabled());
        EXPECT_FALSE(ui->Image2->isHidden());
        EXPECT_FALSE(Form2->Timer1->Enabled());
        EXPECT_FALSE(Form2->Timer2->Enabled());
        for (QWidget *frame : Form2->frames())
            EXPECT_TRUE(frame->isHidden());
        // The question on show is the one kept.
        EXPECT_EQ(ui->Label2->text(), QString::number(state.FirstOperand));
        EXPECT_EQ(ui->Label3->text(), QString::number(state.SecondOperand));
        EXPECT_EQ(state.QuestionRange, 10);
        EXPECT_EQ(signsShown(), QList<int>{state.QuestionKind});
        // Index 0 of the kind choice is the add-and-subtract choice, so only kinds 1 and 2 can be
        // drawn here.
        EXPECT_TRUE(state.QuestionKind == 1 || state.QuestionKind == 2);
        // Deleting at the end of each pass lets open() build a fresh window for the next title.
        delete Form2;
    }
}

// Every question, the start's and each confirm's, is drawn with the choices
// as they stand then, from a seed the clock gives then.
TEST_F(DrillWindow, EachQuestionReadsTheChoicesAndReseedsFromTheClock)
{
    const struct {
        int range; // item of "选择范围"
        int choice;
        std::uint32_t ticks;
    } questions[] = {
        {0, drills::AddSubtract, 1000},    // the start's: "10", "加减"
        {8, drills::MultiplyDivide, 1000}, // "10000", "乘除"
        {8, drills::MultiplyDivide, 1000}, // the same seed: the same question
        {5, drills::AllFour, 2024},        // "500", "综合"
        {8, drills::MultiplyDivide, 1000},
    };
    open();
    bool started = false;
    for (const auto &q : questions) {
        SCOPED_TRACE(q.ticks);
        ui->RadioGroup1->setItemIndex(q.range);
        ui->RadioGroup2->setItemIndex(q.choice);
        // The fake clock's tick count is the seed the window takes when it draws; each row sets it
        // just before its question is drawn.
        env().ticks = q.ticks;
        // std::exchange returns the old flag, so the first pass starts the drill and every later
        // one answers right, which draws the next question.
        if (std::exchange(started, true))
            answer(true);
        else
            start();
        // The same question is drawn again here from the same seed and the range item's text. A
        // change in seeding or in reading the choices then shows as a mismatch, and the two rows
        // with equal seeds must give equal questions.
        const int range = ui->RadioGroup1->itemText().toInt();
        SetRandSeed(q.ticks);
        const drills::Question expected = drills::DrawQuestion(range, q.choice);
        EXPECT_EQ(state.QuestionRange, range);
        // Kind, operands and result.
        EXPECT_EQ((std::array{state.QuestionKind, state.FirstOperand, state.SecondOperand, state.CurrentAnswer}),
                  (std::array{expected.Kind, expected.First, expected.Second, expected.Result}));
        EXPECT_EQ(ui->Label2->text(), QString::number(expected.First));
        EXPECT_EQ(ui->Label3->text(), QString::number(expected.Second));
    }
}

TEST_F(DrillWindow, EachQuestionShowsExactlyItsOwnSignOnTop)
{
    open();
    ui->RadioGroup2->setItemIndex(2); // "综合"
    start();
    QSet<int> kinds;
    // Sixty seeds, 1000 to 1059, must between them reach all four kinds; the set check after the
    // loop fails otherwise.
    for (int i = 0; i < 60; ++i) {
        env().ticks = 1000 + i; // a new seed for each question
        answer(true);
        ASSERT_EQ(signsShown(), QList<int>{state.QuestionKind});
        const TImage *signs[] = {ui->Image9, ui->Image10, ui->Image11, ui->Image12};
        const QObjectList &stack = Form2->children();
        for (const TImage *other : signs)
            if (other != signs[state.QuestionKind - 1]) {
                EXPECT_LT(stack.indexOf(other), stack.indexOf(signs[state.QuestionKind - 1]));
            }
        // Pictures stay under the windowed controls.
        EXPECT_LT(stack.indexOf(signs[state.QuestionKind - 1]), stack.indexOf(ui->RadioGroup1));
        // The kept operator text must match the shown kind, since the listed lines are built from
        // it.
        EXPECT_EQ(state.OperatorText, QString::fromLatin1(drills::OperatorText(state.QuestionKind)));
        kinds.insert(state.QuestionKind);
    }
    EXPECT_EQ(kinds, (QSet<int>{1, 2, 3, 4}));
}

TEST_F(DrillWindow, OperandsStandLevelOnEveryQuestion)
{
    open();
    start();
    // The first and last rows of an operand's blue digits, in the window.
    const auto inked = [&](const TLabel *label) {
        const QRect area(label->mapTo(Form2, QPoint()), label->size());
        const QImage shown = Form2->grab(area).toImage();
        int first = -1, last = -1;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                // A pixel counts as digit ink when its blue is high and its red and green are low.
                if (qBlue(pixel) > 180 && qRed(pixel) < 100 && qGreen(pixel) < 100) {
                    // first keeps the first inked row, while last moves on with every inked pixel
                    // and so ends on the lowest one.
                    first = first < 0 ? y : first;
                    last = y;
                }
            }
        // Rows come back in window coordinates; a label with no ink at all gives area.top() - 1
        // for both.
        return std::pair(area.top() + first, area.top() + last);
    };
    // The same digits in both operands must take the same rows.
    for (int operand : {7, 41, 2024, 9999, 10000}) {
        SCOPED_TRACE(operand);
        // Both operands are the same number, so both labels hold the same digits and must ink the
        // same rows.
        pose(operand, '+', operand, operand + operand);
        const auto [firstTop, firstBottom] = inked(ui->Label2);
        const auto [secondTop, secondBottom] = inked(ui->Label3);
        EXPECT_EQ(secondBottom, firstBottom);
        EXPECT_EQ(secondTop, firstTop);
        // Whole digits, clear of the labels' edges.
        EXPECT_GT(secondTop, ui->Label3->y());
        // Ink that touches the label's top or bottom row means the digits are clipped.
        EXPECT_LT(secondBottom, ui->Label3->geometry().bottom());
    }
}

TEST_F(DrillWindow, DigitPadAndKeyboardBuildTheAnswer)
{
    // A pad zero in an empty box, or after a lone zero, gives 0. A pad digit replaces a lone zero,
    // typed keys keep their leading zeros, and the pad appends after them. Before the start
    // nothing gets in.
    const struct {
        const char *name;
        bool started;
        std::vector<std::string> steps; // "p7": the pad's 7; "k07": keys 0 and 7; "c": clear
        const char *box;
    } cases[] = {
        {"pad zero once", true, {"p0"}, "0"},
        {"pad zero twice", true, {"p0", "p0"}, "0"},
        {"pad digit replaces a lone zero", true, {"p0", "p7"}, "7"},
        {"pad zero after a digit", true, {"p0", "p7", "p0"}, "70"},
        {"keys keep leading zeros", true, {"k007"}, "007"},
        {"pad after two typed zeros", true, {"k00", "p5"}, "005"},
        {"pad appends at the end", true, {"k12", "p3"}, "123"},
        {"clear", true, {"k12", "c"}, ""},
        {"pad before the start", false, {"p5"}, ""},
        {"keys before the start", false, {"k5"}, ""},
        {"clear before the start", false, {"c"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        if (c.started)
            start();
        for (const std::string &step : c.steps) {
            // The step's first letter picks the input: p hands its second character to pad, k
            // types the rest, and anything else clicks SpeedButton18, the clear button.
            if (step[0] == 'p')
                pad(step[1]);
            else if (step[0] == 'k')
                type(step.c_str() + 1);
            else
                click(ui->SpeedButton18);
        }
        EXPECT_EQ(ui->Edit1->text(), QString::fromLatin1(c.box));
        // None of these inputs confirms, so nothing may be counted.
        EXPECT_EQ(state.TotalCount, 0);
        delete Form2;
    }
}

TEST_F(DrillWindow, OnlyDigitsBackspaceAndEnterReachTheAnswerBox)
{
    open();
    start();
    ui->Edit1->setFocus();
    // From letters, a blank, signs and punctuation, only the digits 1 and 2 survive.
    type("1a b+-.,2");
    EXPECT_EQ(ui->Edit1->text(), QStringLiteral("12"));
    QTest::keyClick(ui->Edit1, Qt::Key_Backspace);
    EXPECT_EQ(ui->Edit1->text(), QStringLiteral("1"));

    // Full-width digits, typed or committed by an input method, are dropped.
    for (const QString &wide : {QStringLiteral("１"), QStringLiteral("２")}) {
        // Each event carries a full-width digit under Key_unknown; the box must stay at 1 after
        // both.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, wide);
        QApplication::sendEvent(ui->Edit1, &press);
    }
    QInputMethodEvent commit;
    // From a commit of full-width 3, x, ASCII 4 and full-width 5, only the 4 is kept, giving 14.
    commit.setCommitString(QStringLiteral("３x4５"));
    QApplication::sendEvent(ui->Edit1, &commit);
    EXPECT_EQ(ui->Edit1->text(), QStringLiteral("14"));

    // The clipboard shortcuts are dropped; the platform's own paste passes.
    QApplication::clipboard()->setText(QStringLiteral("99"));
    // Ctrl+V pastes nothing, so the box stays at 14.
    QTest::keyClick(ui->Edit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ui->Edit1->text(), QStringLiteral("14"));
    ui->Edit1->end(false);
    // paste() called directly goes past the key filter, so the clipboard's 99 is added after the
    // caret, which end() put at the end.
    ui->Edit1->paste();
    EXPECT_EQ(ui->Edit1->text(), QStringLiteral("1499"));
    EXPECT_EQ(state.TotalCount, 0);
}

// Keys that type a character go through the answer box's filter; the others
// pass it by and work in the box as usual, Delete among them, which X11 sends
// with the text DEL.
TEST_F(DrillWindow, KeysThatTypeNoCharacterPassTheFilterByAndWorkAsUsual)
{
    using namespace keys;
    const struct {
        std::vector<KeyStroke> strokes;
        const char *box; // after 12345, the caret at its end
        const char *seen;
    } cases[] = {
        // clang-format off
        {{Home, Delete}, "2345", ""},
        {{Home, KeypadDelete}, "2345", ""},
        {{Left, Left, Delete}, "1235", ""},
        {{ShiftHome, Delete}, "", ""},
        {{Home, CtrlDelete}, "", ""},
        {{Home, keys::Right, Backspace}, "2345", "<BS>"},
        {{End, Backspace}, "1234", "<BS>"},
        {{Home, Six}, "612345", "6"},
        {{Up, Down, Insert, F2, Home}, "12345", ""},
        {{Escape}, "12345", "<ESC>"},
        {{CtrlV}, "12345", "<^V>"},
        {{Enter}, "", "<CR>"}, // confirms
        // clang-format on
    };
    open();
    start();
    QApplication::clipboard()->setText(QStringLiteral("99"));
    QString seen;
    // The wrapper records every character that reaches the filter and then hands it on, so both
    // the box and the filter's input can be checked for each stroke list.
    const TKeyPressEvent filter = ui->Edit1->OnKeyPress;
    ui->Edit1->OnKeyPress = [&](QObject *sender, QChar &key) {
        seen += key;
        filter(sender, key);
    };
    ui->Edit1->setFocus();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.strokes);
        ui->Edit1->setText(QStringLiteral("12345"));
        seen.clear();
        Strokes(ui->Edit1, c.strokes);
        EXPECT_EQ(ui->Edit1->text(), QString::fromLatin1(c.box));
        // The expected filter input names control characters in angle brackets through SeenText;
        // an empty string means no stroke in the row reached the filter.
        EXPECT_EQ(SeenText(seen), QString::fromLatin1(c.seen));
    }
    // Only the Enter row confirms; it counts its 12345 once and empties the box.
    EXPECT_EQ(state.TotalCount, 1);
}

// The window opens with the focus on the range choice, first in its tab
// order, and no handler moves it: typed digits reach the answer box only
// once it is clicked.
TEST_F(DrillWindow, KeysGoWhereTheFocusIsFromTheRangeChoiceOn)
{
    openActive();
    EXPECT_EQ(QApplication::focusWidget(), ui->RadioGroup1->button(0));
    start();
    // The six goes to the range choice that holds the focus, so the box stays empty.
    Strokes(nullptr, {keys::Six});
    EXPECT_EQ(ui->Edit1->text(), QString());
    // Down moves the range choice to its second item, 20, and the focus goes with it.
    Strokes(nullptr, {keys::Down});
    EXPECT_EQ(ui->RadioGroup1->itemText(), QStringLiteral("20"));
    EXPECT_EQ(QApplication::focusWidget(), ui->RadioGroup1->button(1));

    // Clicking the box gives it the focus, so the six and the Enter that follow confirm once.
    click(ui->Edit1);
    Strokes(nullptr, {keys::Six, keys::Enter});
    EXPECT_EQ(state.TotalCount, 1);
    EXPECT_EQ(state.QuestionRange, 20); // the next question is drawn from the new range
    // The pad's buttons leave the focus where it is.
    pad('7');
    EXPECT_EQ(QApplication::focusWidget(), ui->Edit1);
}

TEST_F(DrillWindow, TabWalksTheChoicesAndTheAnswerBox)
{
    openActive();
    // With the kind choice on index 2, Tab from the range choice reaches that checked button.
    ui->RadioGroup2->setItemIndex(2);
    // Tab runs through the checked kind button and the answer box, then back round to the first
    // range button.
    const QWidget *order[] = {ui->RadioGroup2->button(2), ui->Edit1, ui->RadioGroup1->button(0)};
    for (const QWidget *next : order) {
        // The stroke is spelled out with its tab text, as a keyboard sends it.
        Strokes(nullptr, {{"Tab", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")}});
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // Shift+Tab from the first range button goes back to the box.
    Strokes(nullptr, {{"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, QString()}});
    EXPECT_EQ(QApplication::focusWidget(), ui->Edit1);
}

// The arrow keys move a choice group's selection as a click on the item
// would, round from the last item to the first and back.
TEST_F(DrillWindow, ArrowKeysMoveTheChoiceOfTheGroupWithTheFocus)
{
    using namespace keys;
    openActive();
    const struct {
        TRadioGroup *group;
        int from;
        KeyStroke key;
        int to;
    } cases[] = {
        {ui->RadioGroup1, 0, Down, 1}, {ui->RadioGroup1, 1, Up, 0},          {ui->RadioGroup1, 3, keys::Right, 4},
        {ui->RadioGroup1, 3, Left, 2}, {ui->RadioGroup1, 0, Up, 8},          {ui->RadioGroup1, 8, Down, 0},
        {ui->RadioGroup2, 0, Down, 1}, {ui->RadioGroup2, 2, keys::Right, 0}, {ui->RadioGroup2, 0, Left, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.group->objectName().toStdString() << " " << c.from << ", " << c.key.name);
        int clicks = 0;
        // The handler checks that the selection has already moved when OnClick fires, and counts
        // the calls: one arrow key must give exactly one click.
        c.group->OnClick = [&](QObject *sender) {
            EXPECT_EQ(sender, c.group);
            EXPECT_EQ(c.group->itemIndex(), c.to);
            ++clicks;
        };
        c.group->setItemIndex(c.from);
        c.group->button(c.from)->setFocus();
        Strokes(nullptr, {c.key});
        EXPECT_EQ(c.group->itemIndex(), c.to);
        EXPECT_EQ(QApplication::focusWidget(), c.group->button(c.to));
        // Exactly the new item is checked; every other button must be unchecked.
        for (int i = 0; i < c.group->items().size(); ++i)
            EXPECT_EQ(c.group->button(i)->isChecked(), i == c.to) << i;
        EXPECT_EQ(clicks, 1);
        // The handler refers to clicks, a local of this pass, so it is cleared before the pass
        // ends.
        c.group->OnClick = nullptr;
    }
}

TEST_F(DrillWindow, AnswerBoxMenuListsNoShortcutTheBoxRefuses)
{
    open();
    start();
    pose(3, '+', 4, 7);
    ui->Edit1->setText(QStringLiteral("12"));
    ui->Edit1->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("7"));
    {
        // Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A type nothing here.
        const ContextMenu menu(ui->Edit1);
        ASSERT_NE(menu.menu(), nullptr);
        // shortcuts() lists the shortcut keys shown in the menu; none may appear, since the box
        // refuses each of those keys.
        EXPECT_EQ(menu.shortcuts(), QStringList());
        // Each entry is found by QLineEdit's own translated label, so the menu keeps the standard
        // entries.
        for (const char *label : {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"})
            EXPECT_NE(menu.entry(QLineEdit::tr(label)), nullptr) << label;
        // Paste from the menu replaces the selected 12 with the clipboard's 7.
        menu.entry(QLineEdit::tr("&Paste"))->trigger();
    }
    EXPECT_EQ(ui->Edit1->text(), QStringLiteral("7"));
    // Asking the box's filter answered nothing.
    EXPECT_EQ(state.TotalCount, 0);
    // No events means no sound was played, which a counted answer would have caused.
    EXPECT_TRUE(env().events.isEmpty());
}

// The answer lines saved hold no control character: CR LF only ends them.
TEST_F(DrillWindow, PastedAnswersReachTheRecordFilesAsOneLineEach)
{
    const struct {
        int first;
        char op;
        int second;
        int result;
        // The NUL row arrives as 7 and is listed as wrong against 12; the two rows with a line
        // break arrive as their first line, 14 and 4, which are right.
        QString pasted;
        bool byMenu; // else Shift+Insert
    } cases[] = {
        {9, '+', 3, 12, QString::fromUtf16(u"7\0abc", 5), true},
        {9, '+', 5, 14, QStringLiteral("14\r\n1+1=2"), false},
        {2, '+', 2, 4, QStringLiteral("4\n"), true},
    };
    open();
    start();
    ui->Edit1->setFocus();
    for (const auto &c : cases) {
        pose(c.first, c.op, c.second, c.result);
        // Clearing first makes each paste the box's whole content.
        click(ui->SpeedButton18);
        QApplication::clipboard()->setText(c.pasted);
        if (c.byMenu) {
            const ContextMenu menu(ui->Edit1);
            QAction *paste = menu.entry(QLineEdit::tr("&Paste"));
            ASSERT_NE(paste, nullptr);
            paste->trigger();
        } else {
            QTest::keyClick(ui->Edit1, Qt::Key_Insert, Qt::ShiftModifier);
        }
        QTest::keyClick(ui->Edit1, Qt::Key_Return);
    }
    // No box means no pasted answer was refused when confirmed.
    EXPECT_TRUE(env().boxes.isEmpty());
    EXPECT_EQ(state.TotalCount, 3);
    click(ui->SpeedButton2);
    EXPECT_EQ(boxTexts(), QStringList{Saved});

    const QByteArray right = readAll(path(QStringLiteral("Lxdui/") + today()));
    const QByteArray wrong = readAll(path(QStringLiteral("Lxcuo/") + today()));
    for (const QByteArray &bytes : {right, wrong}) {
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            // A CR is allowed only just before an LF; i skips that LF, so every other byte below
            // 0x20, and 0x7f, fails.
            if (byte == '\r' && bytes.mid(i + 1, 1) == "\n")
                ++i;
            else
                EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << "control byte " << int(byte) << " at " << i;
        }
    }
    EXPECT_EQ(right, QByteArray("9+5=14\r\n2+2=4\r\n"));
    EXPECT_EQ(wrong, QByteArray("9+3=7\r\n"));
}

TEST_F(DrillWindow, ConfirmChecksCountsAndListsTheAnswerAsEntered)
{
    const QString right = path(QStringLiteral("Sound/dui.wav"));
    const QString wrong = path(QStringLiteral("Sound/cuo.wav"));
    const struct {
        const char *name;
        int first;
        char op;
        int second;
        int result;
        const char *typed;
        bool viaEnter;
        Outcome outcome;
        // 2147483647 is the largest int and is read as a wrong answer, while one more is refused
        // as an error. Leading blanks and a sign are accepted and listed as typed, but anything
        // after the digits is refused.
        const char *line;
    } cases[] = {
        {"empty box", 3, '+', 4, 7, "", false, Nothing, ""},
        {"empty box by Enter", 3, '+', 4, 7, "", true, Nothing, ""},
        {"leading zeros", 3, '+', 4, 7, "007", true, Right, "3+4=007"},
        {"twelve characters", 5, '+', 7, 12, "000000000012", false, Right, "5+7=000000000012"},
        {"wrong", 9, '-', 4, 5, "6", false, Wrong, "9-4=6"},
        {"division", 8, '/', 2, 4, "4", true, Right, "8/2=4"},
        {"largest number", 9, '*', 9, 81, "2147483647", false, Wrong, "9*9=2147483647"},
        {"too large", 9, '*', 9, 81, "2147483648", false, Error, ""},
        {"pasted letters", 9, '*', 9, 81, "8a1", false, Error, ""},
        {"pasted blank inside", 9, '*', 9, 81, "8 1", true, Error, ""},
        {"blanks and a sign before", 3, '+', 4, 7, " +7", false, Right, "3+4= +7"},
        {"blank after", 3, '+', 4, 7, "7 ", false, Error, ""},
        {"tab after", 3, '+', 4, 7, "7\t", false, Error, ""},
        {"line break after", 2, '+', 2, 4, "4\n", false, Error, ""},
        {"second line", 9, '+', 5, 14, "14\r\n1+1=2", true, Error, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        start();
        pose(c.first, c.op, c.second, c.result);
        env().events.clear();
        env().sounds.clear();
        env().boxes.clear();
        ui->Edit1->setText(QString::fromLatin1(c.typed));
        if (c.viaEnter)
            QTest::keyClick(ui->Edit1, Qt::Key_Return);
        else
            confirm();
        // Only Right and Wrong count, so Nothing and Error must both leave TotalCount at zero.
        const bool counted = c.outcome == Right || c.outcome == Wrong;
        EXPECT_EQ(state.TotalCount, counted ? 1 : 0);
        EXPECT_EQ(state.RightCount, c.outcome == Right ? 1 : 0);
        EXPECT_EQ(state.WrongCount, c.outcome == Wrong ? 1 : 0);
        EXPECT_EQ(ui->ListBox1->Lines(), c.outcome == Right ? QStringList{c.line} : QStringList{});
        EXPECT_EQ(ui->ListBox2->Lines(), c.outcome == Wrong ? QStringList{c.line} : QStringList{});
        if (counted) {
            // A counted answer plays dui.wav when right and cuo.wav when wrong, both from the
            // program folder's Sound subfolder.
            EXPECT_EQ(env().events, QStringList{QStringLiteral("sound:") + (c.outcome == Right ? right : wrong)});
            EXPECT_TRUE(ui->Edit1->text().isEmpty());
            EXPECT_EQ(ui->Label2->text(), QString::number(state.FirstOperand)); // the next question
        } else {
            EXPECT_TRUE(env().sounds.isEmpty());
            // An uncounted confirm leaves both the box and the question on show as they were.
            EXPECT_EQ(ui->Edit1->text(), QString::fromLatin1(c.typed));
            EXPECT_EQ(ui->Label2->text(), QString::number(c.first));
        }
        if (c.outcome == Error) {
            ASSERT_EQ(env().boxes.size(), 1);
            EXPECT_EQ(env().boxes[0].kind, ShownBox::Error);
            // The error quotes the box content as it stood.
            EXPECT_EQ(env().boxes[0].text, QStringLiteral("'%1' is not a valid integer value.").arg(c.typed));
        } else {
            EXPECT_TRUE(env().boxes.isEmpty());
        }
        delete Form2;
    }
}

TEST_F(DrillWindow, CompetitionClockRunsOutAtTheEndColumn)
{
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "with answers" : "without answers");
        open(drills::CompetitionTitle);
        start();
        EXPECT_TRUE(Form2->Timer1->Enabled());
        EXPECT_TRUE(Form2->Timer2->Enabled());
        if (answered) {
            answer(true);
            answer(false);
        }
        ui->Edit1->setText(QStringLiteral("12"));
        // 591 steps bring the runner from 672 to 81, one short of the end; the 592nd reaches 80
        // and ends the drill.
        runnerSteps(591);
        EXPECT_EQ(ui->Image3->Left(), 81);
        EXPECT_TRUE(state.Answering);
        EXPECT_TRUE(env().boxes.isEmpty());
        runnerSteps(1);
        for (QWidget *frame : Form2->frames())
            EXPECT_EQ(frame->x(), 80);
        EXPECT_FALSE(state.Answering);
        EXPECT_FALSE(Form2->Timer1->Enabled());
        EXPECT_FALSE(Form2->Timer2->Enabled());
        EXPECT_FALSE(ui->Label1->isHidden());
        EXPECT_FALSE(ui->SpeedButton15->isEnabled());
        EXPECT_TRUE(ui->Edit1->isReadOnly());
        EXPECT_EQ(ui->Edit1->text(), QStringLiteral("12")); // the partly entered answer stays
        // With two answers, one of them right, the results open by themselves showing a total of 2
        // and a score of 50分, and no box appears. With nothing answered, only the message box
        // appears and the bottom bar stays usable.
        if (answered) {
            EXPECT_FALSE(ui->Panel2->isHidden());
            EXPECT_TRUE(bottomBarDisabled());
            EXPECT_EQ(ui->Label7->text(), QStringLiteral("2"));
            EXPECT_EQ(ui->Label11->text(), QStringLiteral("50分"));
            EXPECT_TRUE(env().boxes.isEmpty());
        } else {
            EXPECT_TRUE(ui->Panel2->isHidden());
            EXPECT_TRUE(bottomBarEnabled());
            EXPECT_EQ(boxTexts(), QStringList{NothingAnswered});
        }
        // Nothing more is answered or counted.
        const int total = state.TotalCount;
        // The pad, confirm and Enter after the time is up all leave TotalCount as it stood, while
        // the clear button still empties the box.
        pad('5');
        confirm();
        QTest::keyClick(ui->Edit1, Qt::Key_Return);
        EXPECT_EQ(state.TotalCount, total);
        click(ui->SpeedButton18);
        EXPECT_TRUE(ui->Edit1->text().isEmpty());

        // A new competition, by the restart over the results or by the
        // start: the time-up text goes, the runner leaves from 672 again.
        click(answered ? ui->SpeedButton17 : ui->SpeedButton4);
        EXPECT_TRUE(ui->Label1->isHidden());
        EXPECT_TRUE(ui->Panel2->isHidden());
        EXPECT_TRUE(bottomBarEnabled());
        EXPECT_TRUE(state.Answering);
        EXPECT_FALSE(ui->Edit1->isReadOnly());
        EXPECT_TRUE(Form2->Timer1->Enabled());
        EXPECT_TRUE(Form2->Timer2->Enabled());
        for (QWidget *frame : Form2->frames())
            EXPECT_EQ(frame->x(), 672);
        delete Form2;
        // Clearing the boxes keeps the first pass's message out of the second pass's check.
        env().boxes.clear();
    }
}

TEST_F(DrillWindow, AStartDuringACompetitionBeginsAgainFromTheStartColumn)
{
    open(drills::CompetitionTitle);
    start();
    answer(true);
    // The runner steps from 672 to 572.
    runnerSteps(100);
    // One tick of the frame cycle makes FrameStep 1; the start that follows must send the runner
    // back to 672 without resetting that step.
    Form2->Timer1Timer(Form2->Timer1);
    EXPECT_EQ(ui->Image3->Left(), 572);
    EXPECT_EQ(state.FrameStep, 1);
    start();
    for (QWidget *frame : Form2->frames())
        EXPECT_EQ(frame->x(), 672);
    EXPECT_EQ(state.TotalCount, 0);
    EXPECT_EQ(ui->ListBox1->Count(), 0);
    EXPECT_EQ(state.FrameStep, 1); // the cycle goes on where it was
    EXPECT_TRUE(Form2->Timer2->Enabled());
    // The results during the run: the runner walks on behind the panel.
    answer(true);
    click(ui->SpeedButton3);
    EXPECT_FALSE(ui->Panel2->isHidden());
    // Three steps after the restart take the runner to 669 with the results panel open, so the
    // clock keeps running beneath it.
    runnerSteps(3);
    EXPECT_EQ(ui->Image3->Left(), 669);
    EXPECT_TRUE(state.Answering);
}

TEST_F(DrillWindow, ResultsShowTheFiguresOfTheMomentAndCloseAgain)
{
    open();
    // Before any start the results refuse to open and show only the message.
    click(ui->SpeedButton3);
    EXPECT_EQ(boxTexts(), QStringList{NothingAnswered});
    EXPECT_TRUE(ui->Panel2->isHidden());
    EXPECT_TRUE(bottomBarEnabled());

    start();
    answer(true);
    for (int i = 0; i < 7; ++i)
        answer(false);
    // The locale is changed between answering and viewing: one right out of eight is 12.5, written
    // 12,5 in German, so the score is formatted when the results are shown.
    env().userLocale = QLocale(QLocale::German);
    click(ui->SpeedButton3);
    EXPECT_FALSE(ui->Panel2->isHidden());
    EXPECT_TRUE(bottomBarDisabled());
    EXPECT_EQ(ui->Label7->text(), QStringLiteral("8"));
    EXPECT_EQ(ui->Label8->text(), QStringLiteral("1"));
    EXPECT_EQ(ui->Label9->text(), QStringLiteral("7"));
    EXPECT_EQ(ui->Label11->text(), QStringLiteral("12,5分"));
    // 125000 is the score of 12.5 scaled by 10000.
    EXPECT_EQ(state.DrillScore, 125000);

    // state.Answering goes on behind the panel; its figures stay those it was filled with.
    answer(true);
    // The ninth answer counts even with the panel open.
    EXPECT_EQ(state.TotalCount, 9);
    EXPECT_EQ(ui->Label7->text(), QStringLiteral("8"));

    click(ui->SpeedButton16); // "我知道了"
    EXPECT_TRUE(ui->Panel2->isHidden());
    EXPECT_TRUE(bottomBarEnabled());
    EXPECT_EQ(state.TotalCount, 9);

    // The restart: a new drill from the results.
    click(ui->SpeedButton3);
    // SpeedButton17 restarts: the panel closes, the counts and lists are emptied and answering
    // resumes.
    click(ui->SpeedButton17);
    EXPECT_TRUE(ui->Panel2->isHidden());
    EXPECT_TRUE(bottomBarEnabled());
    EXPECT_EQ(state.TotalCount, 0);
    EXPECT_EQ(ui->ListBox1->Count(), 0);
    EXPECT_TRUE(state.Answering);
}

// The leave, and every other close: the desktop's (Alt+F4), also with the
// results panel open, when the bottom bar cannot be reached.
TEST_F(DrillWindow, EveryCloseEndsTheDrillForTheNextWindowToo)
{
    struct Case {
        const char *what;
        bool resultsOpen;
        std::function<void()> close;
    };
    // Three ways to close: the leave button, and the desktop's close with and without the results
    // panel open.
    const std::vector<Case> cases{
        {"the leave", false, [&] { click(ui->SpeedButton1); }},
        {"closed by the desktop", false, [&] { Form2->close(); }},
        {"closed by the desktop over the results", true, [&] { Form2->close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        env().boxes.clear();
        open(drills::CompetitionTitle);
        // Label12 puts the window on top; the close must bring it back to the normal style.
        click(ui->Label12);
        click(ui->Label12); // no toggle
        EXPECT_EQ(Form2->FormStyle(), TFormStyle::fsStayOnTop);
        start();
        answer(true);
        // The save writes the competition's right-answers file, whose bytes the next window must
        // leave alone.
        click(ui->SpeedButton2);
        if (c.resultsOpen)
            click(ui->SpeedButton3);
        // A frame tick just before the close; after it every frame must be hidden.
        Form2->Timer1Timer(Form2->Timer1);
        const QString rightFile = path(QStringLiteral("jjdui/") + today());
        const QByteArray saved = readAll(rightFile);
        EXPECT_FALSE(saved.isEmpty());
        c.close();
        EXPECT_FALSE(Form2->isVisible());
        EXPECT_FALSE(state.Answering);
        EXPECT_EQ(state.TotalCount, 0);
        EXPECT_EQ(state.RightCount, 0);
        EXPECT_EQ(Form2->FormStyle(), TFormStyle::fsNormal);
        EXPECT_FALSE(Form2->Timer1->Enabled());
        EXPECT_FALSE(Form2->Timer2->Enabled());
        for (QWidget *frame : Form2->frames())
            EXPECT_TRUE(frame->isHidden());
        EXPECT_TRUE(ui->Label2->text().isEmpty());
        delete Form2;

        // The next window has nothing to show or save, and the day's files
        // stay as the first window saved them.
        open(drills::CompetitionTitle);
        click(ui->SpeedButton3);
        click(ui->SpeedButton2);
        // The first box is the save's own message; viewing and then saving in the new window each
        // give the nothing-answered message.
        EXPECT_EQ(boxTexts().mid(1), (QStringList{NothingAnswered, NothingAnswered}));
        EXPECT_EQ(readAll(rightFile), saved);
        delete Form2;
    }
}

TEST_F(DrillWindow, SavesBothListsAsTheDaysRecordFilesOfItsMode)
{
    open();
    // A save with nothing answered writes no file at all.
    click(ui->SpeedButton2);
    EXPECT_EQ(boxTexts(), QStringList{NothingAnswered});
    EXPECT_TRUE(QDir(path(QStringLiteral("Lxdui"))).isEmpty());

    start();
    pose(12, '+', 7, 19);
    ui->Edit1->setText(QStringLiteral("19"));
    confirm();
    // Clearing the boxes leaves only this save's message to check.
    env().boxes.clear();
    click(ui->SpeedButton2);
    EXPECT_EQ(boxTexts(), QStringList{Saved});
    // Each line ends in CR LF, and the wrong-answers file is written even when its list is empty.
    EXPECT_EQ(readAll(path(QStringLiteral("Lxdui/") + today())), QByteArray("12+7=19\r\n"));
    EXPECT_EQ(readAll(path(QStringLiteral("Lxcuo/") + today())), QByteArray());

    // A second save the same day replaces both files; a wrong answer joins.
    pose(9, '-', 4, 5);
    ui->Edit1->setText(QStringLiteral("6"));
    confirm();
    click(ui->SpeedButton3);
    click(ui->SpeedButton19); // "保存记录", from the results
    EXPECT_EQ(readAll(path(QStringLiteral("Lxdui/") + today())), QByteArray("12+7=19\r\n"));
    EXPECT_EQ(readAll(path(QStringLiteral("Lxcuo/") + today())), QByteArray("9-4=6\r\n"));
    // Saving from the results leaves the panel open.
    EXPECT_FALSE(ui->Panel2->isHidden());
    EXPECT_EQ(state.TotalCount, 2);
    delete Form2;

    // A competition writes its own folders and leaves the practice files be.
    open(drills::CompetitionTitle);
    start();
    answer(false);
    click(ui->SpeedButton2);
    // A competition with only a wrong answer writes an empty jjdui file and a jjcuo line, both
    // under today's name.
    EXPECT_EQ(readAll(path(QStringLiteral("jjdui/") + today())), QByteArray());
    EXPECT_TRUE(readAll(path(QStringLiteral("jjcuo/") + today())).endsWith("\r\n"));
    // The practice file from earlier keeps its one line.
    EXPECT_EQ(readAll(path(QStringLiteral("Lxcuo/") + today())), QByteArray("9-4=6\r\n"));
}

TEST_F(DrillWindow, ASaveKeepsTheRecordLinesOfOtherCopiesOfTheProgram)
{
    // An earlier run saved today; this one saves twice, and another copy
    // saves between the two.
    const QString right = path(QStringLiteral("Lxdui/") + today());
    const QString wrong = path(QStringLiteral("Lxcuo/") + today());
    writeAll(right, "5+5=10\r\n");
    writeAll(wrong, "3+3=7\r\n");
    open();
    start();
    pose(12, '+', 7, 19);
    answer(true);
    click(ui->SpeedButton2);
    // The earlier run's line is kept and this save's line follows it.
    EXPECT_EQ(readAll(right), "5+5=10\r\n12+7=19\r\n");
    EXPECT_EQ(readAll(wrong), "3+3=7\r\n");

    // Another copy of the program rewrote the file in between, adding 8+8=16.
    writeAll(right, "5+5=10\r\n12+7=19\r\n8+8=16\r\n");
    pose(9, '-', 4, 5);
    answer(false);
    click(ui->SpeedButton2);
    // The second save keeps every other copy's line in order and puts its own 12+7=19 once, after
    // them, instead of repeating what it wrote before.
    EXPECT_EQ(readAll(right), "5+5=10\r\n8+8=16\r\n12+7=19\r\n");
    EXPECT_EQ(readAll(wrong), "3+3=7\r\n9-4=6\r\n");
    EXPECT_EQ(boxTexts(), (QStringList{Saved, Saved}));
}

TEST_F(DrillWindow, EachRecordFileTakesTheDateOfItsOwnWriting)
{
    env().date = QDate(2008, 5, 12);
    // The first date read names the right-answers file; the date queued in nextDates, one day
    // later, names the wrong-answers file, read afterwards.
    env().nextDates = {QDate(2008, 5, 13)};
    open();
    start();
    answer(true);
    click(ui->SpeedButton2);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Lxdui/2008-5-12.txt"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Lxcuo/2008-5-13.txt"))));
}

TEST_F(DrillWindow, AFailedSaveStopsAtItsFileAndKeepsTheOldOne)
{
    open();
    start();
    answer(true);

    // No wrong-answers folder: the right list is written, then the error.
    QDir(path(QStringLiteral("Lxcuo"))).removeRecursively();
    click(ui->SpeedButton2);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Lxdui/") + today())));
    ASSERT_EQ(env().boxes.size(), 1);
    EXPECT_EQ(env().boxes[0].kind, ShownBox::Error);
    // The error names the missing file with native separators.
    EXPECT_TRUE(env().boxes[0].text.contains(QDir::toNativeSeparators(path(QStringLiteral("Lxcuo/") + today()))));
    // The save does not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Lxcuo"))));
    QDir(dir.path()).mkdir(QStringLiteral("Lxcuo"));

    // A disk that refuses the bytes: the day's earlier file stays whole.
    const QString earlier = path(QStringLiteral("Lxdui/") + today());
    // A 300-byte file of x stands for the day's earlier record.
    writeAll(earlier, QByteArray(300, 'x'));
    // Forty more right answers make the list too long to fit under the limit that follows.
    for (int i = 0; i < 40; ++i)
        answer(true);
    env().boxes.clear();
    {
        // While full lives the save's write fails, and the earlier 300 bytes must still be there
        // whole afterwards.
        const FileSizeLimit full(100);
        click(ui->SpeedButton2);
    }
    EXPECT_EQ(readAll(earlier), QByteArray(300, 'x'));
    ASSERT_EQ(env().boxes.size(), 1);
    EXPECT_EQ(env().boxes[0].kind, ShownBox::Error);
    // A failed save leaves the counts as they were.
    EXPECT_EQ(state.TotalCount, 41);

    // A wrong-answers file that cannot be read: the save stops there and
    // says why, and the file is left as it is.
    const QString wrongFile = path(QStringLiteral("Lxcuo/") + today());
    // A folder at the wrong-answers file's path makes it impossible to read as a file.
    ASSERT_TRUE(QDir(path(QStringLiteral("Lxcuo"))).mkpath(today() + QStringLiteral("/inner")));
    env().boxes.clear();
    click(ui->SpeedButton2);
    // The right answers are written first, after the line that was there.
    EXPECT_EQ(readAll(earlier), QByteArray(300, 'x') + "\r\n" + drills::RecordBytes(ui->ListBox1->Lines()));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("无法写入文件 \"%1\"：读不出这个文件（Is a directory），"
                                                     "保存会丢掉其中的记录.")
                                          .arg(QDir::toNativeSeparators(wrongFile))});
    // The blocking folder and its contents are left in place.
    EXPECT_TRUE(QFileInfo(wrongFile + QStringLiteral("/inner")).isDir());
}

TEST_F(DrillWindow, WithoutAProgramFolderTheSaveFailsAndWritesNothing)
{
    open();
    start();
    answer(true);
    // An empty program folder is the case where the folder cannot be found.
    env().folder.clear();
    click(ui->SpeedButton2);
    ASSERT_EQ(env().boxes.size(), 1);
    EXPECT_EQ(env().boxes[0].kind, ShownBox::Error);
    EXPECT_EQ(env().boxes[0].text, QStringLiteral("无法打开文件 \"Lxdui/%1\"：找不到程序所在的文件夹.").arg(today()));
    // Nothing is written at the path an empty folder would lead to.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Lxdui/") + today()));
}

TEST_F(DrillWindow, WhatTheChildReadsReachesAScreenReader)
{
    open();
    start();
    pose(12, '+', 7, 19);
    ui->Edit1->setText(QStringLiteral("19"));
    confirm();
    click(ui->SpeedButton3);
    // Returns an empty string for an object with no accessible interface, so a missing interface
    // fails the comparison rather than crashing.
    const auto spoken = [](QObject *object, QAccessible::Text kind) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
        return face ? face->text(kind) : QString();
    };
    EXPECT_EQ(spoken(ui->SpeedButton4, QAccessible::Name), QStringLiteral("开始"));
    EXPECT_EQ(spoken(ui->SpeedButton17, QAccessible::Name), QStringLiteral("重新练习"));
    EXPECT_EQ(spoken(ui->Label2, QAccessible::Name), QString::number(state.FirstOperand));
    // One right answer out of one gives a score of 100分.
    EXPECT_EQ(spoken(ui->Label11, QAccessible::Name), QStringLiteral("100分"));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(ui->ListBox1);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->childCount(), 1);
    // Each list item reports its own line as its accessible name.
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("12+7=19"));
    ui->Edit1->setText(QStringLiteral("42"));
    // The box reports what it holds as its value, here after setText.
    EXPECT_EQ(spoken(ui->Edit1, QAccessible::Value), QStringLiteral("42"));
}
