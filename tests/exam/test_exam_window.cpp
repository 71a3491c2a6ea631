// The exam window, driven through its widgets on the offscreen screen.
#include "drills/question.h"
#include "exam/kaochang.h"
#include "fake_environment.h"
#include "key_strokes.h"
#include "platform/application.h"
#include "ui_kaochang.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using namespace kaochang;

namespace {

// Expected message-box texts. boxTexts() compares them with what the window showed, character for
// character and in order, so a change in any of them must be copied here.
const QString RefusedPaper = QStringLiteral("请先设置考试条件后再出试题！");
const QString ExamOver = QStringLiteral("考试结束！");
const QString AskForMarking = QStringLiteral("请单击{判卷}，审核自己考试成绩！正确答案在判卷后对错符号的提示信息中！");
const QString NoName = QStringLiteral("你忘记写名字了");
const QString StillRunning = QStringLiteral("考试进行中，请先交卷！");
const QString PaperReady = QStringLiteral("出题完成，请单击{考试}开始考试");

// Each test drives the global Form4 through its toolbar buttons: apply() sets up, start() runs the
// clock, handIn() ends the exam and mark() scores it. The fake environment records message boxes,
// sounds and ticks in place of real ones. The shared exam state is reset before each window opens.
class ExamWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // Points the fake environment at a fresh temporary folder, so sound paths resolve under
        // it. ApplySetsTimeCountAndMakesAPaper expects dir.filePath("Sound/kaoshi.WAV").
        env().folder = dir.path();
        // The exam as the program starts it.
        state = {};
    }

    void TearDown() override
    {
        delete Form4;
        EXPECT_EQ(Form4, nullptr);
        Form4 = nullptr;
    }

    void open()
    {
        // CreateForm fills the global Form4, and ui is cached from it. The helpers below all need
        // open() to have run first.
        Application->CreateForm(Form4);
        ui = Form4->ui();
        Form4->show();
        // An ASSERT inside a void helper only returns from open(), so the calling test goes on
        // even if the window never showed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form4));
    }

    FakeEnvironment &env() { return scope.env(); }
    // A left click through QTest, which sends real press and release events to the widget.
    void click(QWidget *control) { QTest::mouseClick(control, Qt::LeftButton); }

    // The settings panel's choices by item index, then its "设置".
    void apply(int count = 0, int time = 0, int range = 0, int choice = 0)
    {
        // These are item indices, not values. For example, count 9 gives 100 questions and time 5
        // gives 60 minutes. The groups are set before "设置" is clicked, since the click reads them.
        ui->RadioGroup3->setItemIndex(count);
        ui->RadioGroup4->setItemIndex(time);
        ui->RadioGroup1->setItemIndex(range);
        ui->RadioGroup2->setItemIndex(choice);
        click(ui->SpeedButton3);
    }
    // SpeedButton5 is the start button.
    void start() { click(ui->SpeedButton5); }
    void handIn()
    {
        // Hand-in is refused without a name in page 1's box, so the name is typed first.
        ui->Edit51->setText(QStringLiteral("小明"));
        click(ui->SpeedButton7);
    }
    // SpeedButton6 is the mark button.
    void mark() { click(ui->SpeedButton6); }
    void answer(int slot, bool right)
    {
        // Writes the paper's answer, or the answer plus 1 for a wrong one. A paper must already
        // exist with at least slot+1 answers.
        Form4->SlotEdits[slot]->setText(QString::number(state.PaperAnswers[slot] + (right ? 0 : 1)));
    }
    void countdownSteps(int n)
    {
        // Calls the timer handlers directly, so one step is one tick whatever the timer's
        // interval. No real time passes.
        for (int i = 0; i < n; ++i)
            Form4->Timer2Timer(Form4->Timer2);
    }
    void runnerSteps(int n)
    {
        for (int i = 0; i < n; ++i)
            Form4->Timer1Timer(Form4->Timer1);
    }

    // Gathers the texts of every message box shown so far, in the order they appeared.
    QStringList boxTexts()
    {
        QStringList texts;
        for (const ShownBox &box : env().boxes)
            texts.append(box.text);
        return texts;
    }

    // The fields follow an order unlike the button numbers: mark 6, hand-in 7, start 5, paper 2,
    // settings 4, leave 1. toolbar() must fill them in the same order.
    struct Toolbar {
        bool mark, handIn, start, paper, settings, leave;
        bool operator==(const Toolbar &) const = default;
    };
    Toolbar toolbar() const
    {
        return {ui->SpeedButton6->isEnabled(), ui->SpeedButton7->isEnabled(), ui->SpeedButton5->isEnabled(),
                ui->SpeedButton2->isEnabled(), ui->SpeedButton4->isEnabled(), ui->SpeedButton1->isEnabled()};
    }

    FakeEnvironmentScope scope;
    QTemporaryDir dir;
    Ui::TForm4 *ui = nullptr;
};

} // namespace

// The state is given non-default values before opening, to show that opening the window resets
// them.
TEST_F(ExamWindow, OpensOnItsSettingsInItsDesignState)
{
    state.ExamMinutes = 30;
    state.SettingsDone = state.ExamRunning = true;
    open();
    EXPECT_EQ(state.ExamMinutes, 10);
    EXPECT_EQ(state.SecondTick, 0);
    EXPECT_FALSE(state.SettingsDone);
    EXPECT_FALSE(state.ExamRunning);
    EXPECT_EQ(Form4->Caption(), QStringLiteral("考场"));
    EXPECT_FALSE(Form4->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Form4->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(ui->Panel1->geometry(), Form4->rect());
    EXPECT_FALSE(ui->Panel3->isHidden());
    EXPECT_TRUE(ui->Panel2->isHidden());
    EXPECT_TRUE(ui->Panel54->isHidden());
    EXPECT_TRUE(ui->Label119->isHidden());
    // Only paper, settings and leave are enabled before any settings are applied.
    EXPECT_EQ(toolbar(), (Toolbar{false, false, false, true, true, true}));
    for (TRadioGroup *group : {ui->RadioGroup1, ui->RadioGroup2, ui->RadioGroup3, ui->RadioGroup4})
        EXPECT_EQ(group->itemIndex(), 0) << group->objectName().toStdString();
    // Every running-dog frame starts hidden at x 608, the right-hand end of its track.
    for (QWidget *frame : Form4->frames()) {
        EXPECT_TRUE(frame->isHidden());
        EXPECT_EQ(frame->geometry(), QRect(608, 0, 41, 41));
    }
    EXPECT_FALSE(Form4->Timer1->Enabled() || Form4->Timer2->Enabled() || Form4->Timer3->Enabled());
    EXPECT_EQ(Form4->Timer2->Interval(), 1000);
    EXPECT_EQ(Form4->Timer3->Interval(), 50);
    EXPECT_TRUE(ui->Label2->text().isEmpty());
    // The settings panel over page 1 over page 2.
    const QObjectList &stack = ui->Panel1->children();
    // Later children paint above earlier ones, so Panel54 must come before Panel2, and Panel2
    // before Panel3.
    EXPECT_LT(stack.indexOf(ui->Panel54), stack.indexOf(ui->Panel2));
    EXPECT_LT(stack.indexOf(ui->Panel2), stack.indexOf(ui->Panel3));
}

// The window opens with the focus on the number of questions, first in the
// settings' tab order; Tab walks the four choices and the arrow keys choose.
TEST_F(ExamWindow, SettingsAreChosenWithTheKeyboardFromTheOpeningOn)
{
    open();
    Form4->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form4));
    // Focus lands on the first button of the group for the number of questions.
    EXPECT_EQ(QApplication::focusWidget(), ui->RadioGroup3->button(0));
    Strokes(nullptr, {keys::Down});
    EXPECT_EQ(ui->RadioGroup3->itemIndex(), 1);
    const KeyStroke tab{"Tab", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")};
    // Tab lands on each group's checked button. RadioGroup3 comes back at button 1 because Down
    // already moved its choice.
    const QWidget *order[] = {ui->RadioGroup4->button(0), ui->RadioGroup1->button(0), ui->RadioGroup2->button(0),
                              ui->RadioGroup3->button(1)};
    for (const QWidget *next : order) {
        Strokes(nullptr, {tab});
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // Tab enters RadioGroup4 and two Downs reach item 2, which is 30 minutes. RadioGroup3 at item
    // 1 gives 20 questions.
    Strokes(nullptr, {tab, keys::Down, keys::Down});
    EXPECT_EQ(ui->RadioGroup4->itemIndex(), 2);
    click(ui->SpeedButton3);
    EXPECT_EQ(state.QuestionCount, 20);
    EXPECT_EQ(state.ExamMinutes, 30);
}

TEST_F(ExamWindow, SlotsFollowTheNumberingAndTheGrid)
{
    open();
    // Slots fill three columns, row by row, 50 per page, with columns 232 apart and rows 24 apart.
    // Slot 49 is row 16, column 1, which traces to (8+232, 8+16×24) = (240, 392). Slot 99 sits in
    // the same place on page 2.
    const struct {
        int slot;
        QWidget *page;
        const char *panel, *label, *edit, *mark;
        QPoint place;
    } corners[] = {
        {0, ui->Panel2, "Panel4", "Label3", "Edit1", "Image1", {8, 8}},
        {2, ui->Panel2, "Panel6", "Label5", "Edit3", "Image3", {472, 8}},
        {49, ui->Panel2, "Panel53", "Label52", "Edit50", "Image50", {240, 392}},
        {50, ui->Panel54, "Panel55", "Label67", "Edit52", "Image51", {8, 8}},
        {99, ui->Panel54, "Panel104", "Label116", "Edit101", "Image100", {240, 392}},
    };
    for (const auto &c : corners) {
        SCOPED_TRACE(c.slot);
        const QWidget *panel = Form4->SlotLabels[c.slot]->parentWidget();
        EXPECT_EQ(panel->objectName(), QString::fromLatin1(c.panel));
        EXPECT_EQ(panel->parentWidget(), c.page);
        EXPECT_EQ(panel->geometry(), QRect(c.place, QSize(225, 25)));
        EXPECT_EQ(Form4->SlotLabels[c.slot]->objectName(), QString::fromLatin1(c.label));
        EXPECT_EQ(Form4->SlotEdits[c.slot]->objectName(), QString::fromLatin1(c.edit));
        EXPECT_EQ(Form4->SlotMarks[c.slot]->objectName(), QString::fromLatin1(c.mark));
        EXPECT_EQ(Form4->SlotEdits[c.slot]->parentWidget(), panel);
        EXPECT_EQ(Form4->SlotMarks[c.slot]->parentWidget(), panel);
        EXPECT_EQ(Form4->SlotLabels[c.slot]->geometry(), QRect(8, 6, 97, 16));
        EXPECT_EQ(Form4->SlotEdits[c.slot]->geometry(), QRect(104, 3, 89, 19));
        EXPECT_EQ(Form4->SlotMarks[c.slot]->geometry(), QRect(200, 0, 25, 25));
    }
    // The widest question fits its label.
    const QFontMetrics metrics(Form4->SlotLabels[0]->font());
    // "10000 × 10000=" is the longest text, since the largest range is 10000.
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("10000 × 10000=")), Form4->SlotLabels[0]->width());
    // Tab walks the answer boxes in slot order, then the page's name box.
    const auto nextTabStop = [](QWidget *from) {
        QWidget *next = from->nextInFocusChain();
        while (next != from && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    // Slot 49 is skipped because Tab from the last box on page 1 goes to the name box Edit51.
    for (int slot = 0; slot < 99; ++slot) {
        if (slot != 49) {
            EXPECT_EQ(nextTabStop(Form4->SlotEdits[slot]), Form4->SlotEdits[slot + 1]) << slot;
        }
    }
    EXPECT_EQ(nextTabStop(Form4->SlotEdits[49]), ui->Edit51);
    EXPECT_EQ(nextTabStop(Form4->SlotEdits[99]), ui->Edit102);
}

TEST_F(ExamWindow, ApplySetsTimeCountAndMakesAPaper)
{
    // Both items map to 10×(item+1): count 4 gives 50 questions and time 2 gives 30 minutes. The
    // runner's interval is minutes×100 ms, so 600 steps fill the exam: 600 × 1000 ms makes 10
    // minutes.
    const struct {
        int count, time;
        int questions, minutes, interval;
    } cases[] = {
        {0, 0, 10, 10, 1000},
        {4, 2, 50, 30, 3000},
        {9, 5, 100, 60, 6000},
    };
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.questions);
        // Sounds are cleared each round, so each apply must play exactly one sound.
        env().sounds.clear();
        apply(c.count, c.time);
        EXPECT_EQ(state.QuestionCount, c.questions);
        EXPECT_EQ(state.ExamMinutes, c.minutes);
        EXPECT_EQ(Form4->Timer1->Interval(), c.interval);
        EXPECT_FALSE(Form4->Timer1->Enabled());
        EXPECT_TRUE(state.SettingsDone);
        EXPECT_TRUE(ui->Panel3->isHidden());
        EXPECT_TRUE(ui->Panel2->isHidden());
        EXPECT_FALSE(ui->Label119->isHidden());
        EXPECT_EQ(ui->Label119->text(), PaperReady);
        EXPECT_TRUE(ui->SpeedButton5->isEnabled());
        EXPECT_EQ(env().sounds, QStringList{dir.filePath(QStringLiteral("Sound/kaoshi.WAV"))});
        ASSERT_EQ(state.PaperTexts.size(), c.questions);
        // Slots beyond the paper must have empty labels and no single border.
        for (int slot = 0; slot < 100; ++slot) {
            const bool inPaper = slot < c.questions;
            EXPECT_EQ(Form4->SlotLabels[slot]->text(), inPaper ? state.PaperTexts[slot] : QString()) << slot;
            EXPECT_EQ(Form4->SlotEdits[slot]->singleBorder(), inPaper) << slot;
        }
    }
}

TEST_F(ExamWindow, APaperKeepsTheRulesAndASeedFixesIt)
{
    open();
    const struct {
        int range, choice;
        int n;
        QList<int> kinds;
        const char *signs;
    } cases[] = {
        {0, drills::AddSubtract, 10, {1, 2}, "+-"},
        {3, drills::MultiplyDivide, 100, {3, 4}, "×÷"},
        {8, drills::AllFour, 10000, {1, 2, 3, 4}, "+-×÷"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        // The fake tick count seeds the paper, so the same ticks must give the same paper.
        env().ticks = 777;
        apply(9, 0, c.range, c.choice);
        EXPECT_EQ(state.ExamRange, c.n);
        const QList<int> answers = state.PaperAnswers;
        QSet<int> kinds;
        for (int i = 0; i < state.QuestionCount; ++i) {
            const int a = state.PaperFirstOperands[i], b = state.PaperSecondOperands[i];
            ASSERT_GE(a, 1);
            ASSERT_LE(a, c.n);
            ASSERT_GE(b, 1);
            const QString text = state.PaperTexts[i];
            // Question texts read "a sign b=", so the sign is the character after the first blank.
            const QChar sign = text.at(text.indexOf(QLatin1Char(' ')) + 1);
            ASSERT_TRUE(QString::fromUtf8(c.signs).contains(sign)) << text.toStdString();
            // Kind is 1 to 4 by the sign's place in "+-×÷".
            const int kind = QStringLiteral("+-×÷").indexOf(sign) + 1;
            kinds.insert(kind);
            const int expected = kind == 1 ? a + b : kind == 2 ? a - b : kind == 3 ? a * b : a / b;
            EXPECT_EQ(state.PaperAnswers[i], expected) << text.toStdString();
            // Subtraction and division keep b at most a, so no result is negative. Division must
            // also come out exact.
            if (kind == 2 || kind == 4) {
                EXPECT_LE(b, a);
            } else {
                EXPECT_LE(b, c.n);
            }
            if (kind == 4) {
                EXPECT_EQ(a % b, 0);
            }
            EXPECT_EQ(text, QString::number(a) + QLatin1Char(' ') + sign + QLatin1Char(' ') + QString::number(b) +
                                QLatin1Char('='));
        }
        // With 100 questions, every allowed kind is expected to appear at least once.
        EXPECT_EQ(kinds, QSet<int>(c.kinds.begin(), c.kinds.end()));
        // The same seed, the same paper; another seed, another.
        click(ui->SpeedButton2);
        EXPECT_EQ(state.PaperAnswers, answers);
        env().ticks = 778;
        click(ui->SpeedButton2);
        EXPECT_NE(state.PaperAnswers, answers);
    }
}

TEST_F(ExamWindow, APaperNeedsTheSettingsAppliedSinceTheLastStart)
{
    open();
    click(ui->SpeedButton2);
    EXPECT_EQ(boxTexts(), QStringList{RefusedPaper});
    EXPECT_FALSE(ui->Panel3->isHidden());
    EXPECT_FALSE(ui->SpeedButton5->isEnabled());
    EXPECT_TRUE(env().sounds.isEmpty());

    // Starting clears SettingsDone, so after one exam "出试题" is refused until settings are applied
    // again. The refusal brings back the settings panel and disables marking, but keeps the old
    // paper.
    apply();
    start();
    handIn();
    EXPECT_TRUE(ui->SpeedButton6->isEnabled());
    env().boxes.clear();
    const QList<int> paper = state.PaperAnswers;
    click(ui->SpeedButton2);
    EXPECT_EQ(boxTexts(), QStringList{RefusedPaper});
    EXPECT_FALSE(ui->Panel3->isHidden());
    EXPECT_TRUE(ui->Panel2->isHidden());
    EXPECT_FALSE(ui->SpeedButton6->isEnabled()); // the paper can no longer be marked
    EXPECT_EQ(state.PaperAnswers, paper);
}

TEST_F(ExamWindow, StartRunsTheClockOnPageOne)
{
    open();
    // Count item 5 gives 60 questions, and choice item 2 shows as "综合".
    apply(5, 0, 0, 2); // 60 questions, "综合"
    env().sounds.clear();
    ui->Label2->setText(QStringLiteral("old"));
    start();
    EXPECT_FALSE(state.SettingsDone);
    EXPECT_TRUE(state.ExamRunning);
    // Ten exam minutes start as MinutesLeft 9, because the countdown shows the seconds of the
    // current minute on their own.
    EXPECT_EQ(state.MinutesLeft, 9);
    EXPECT_EQ(state.SecondTick, 0);
    EXPECT_TRUE(Form4->Timer1->Enabled() && Form4->Timer2->Enabled() && Form4->Timer3->Enabled());
    EXPECT_EQ(toolbar(), (Toolbar{false, true, false, false, false, true}));
    EXPECT_FALSE(ui->Panel2->isHidden());
    EXPECT_TRUE(ui->Label119->isHidden());
    EXPECT_FALSE(ui->SpeedButton8->isHidden());
    EXPECT_EQ(ui->Label2->text(), QStringLiteral("old")); // until the first second
    for (TLabel *label : {ui->Label54, ui->Label61})
        EXPECT_EQ(label->text(), QStringLiteral("10 分钟"));
    for (TLabel *label : {ui->Label56, ui->Label63})
        EXPECT_EQ(label->text(), QStringLiteral("60 题"));
    for (TLabel *label : {ui->Label58, ui->Label65})
        EXPECT_EQ(label->text(), QStringLiteral("综合"));
    EXPECT_EQ(env().sounds.size(), 1);
}

// With 10 minutes, one second traced through the handler shows "9 分59 秒". At each whole minute the
// seconds read 60 while the minutes have already dropped, so 60 s shows "8 分60 秒" and 600 s shows
// "-1 分60 秒".
TEST_F(ExamWindow, CountdownShowsMinutesAndTheSecondsLeftInTheMinute)
{
    const struct {
        int time; // item of "考试时间"
        int seconds;
        const char *text;
    } cases[] = {
        {0, 1, "9 分59 秒"},  {0, 2, "9 分58 秒"},   {0, 59, "9 分1 秒"},   {0, 60, "8 分60 秒"},
        {0, 61, "8 分59 秒"}, {0, 540, "0 分60 秒"}, {0, 599, "0 分1 秒"},  {0, 600, "-1 分60 秒"},
        {5, 1, "59 分59 秒"}, {5, 60, "58 分60 秒"}, {5, 3599, "0 分1 秒"},
    };
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        apply(0, c.time);
        start();
        countdownSteps(c.seconds);
        EXPECT_EQ(ui->Label2->text(), QString::fromUtf8(c.text));
        // Handing in ends each exam, so the next round's apply and start are accepted.
        handIn();
        env().boxes.clear();
    }
}

TEST_F(ExamWindow, CountdownTextIsUnderlinedWithinItsLabel)
{
    open();
    apply(0, 5); // 60 minutes: the longest texts
    start();
    for (int seconds : {1, 60}) {
        countdownSteps(seconds);
        const QString text = ui->Label2->text();
        SCOPED_TRACE(text.toStdString());
        // The label as the window shows it, lime on blue.
        const QImage shown = Form4->grab(QRect(ui->Label2->mapTo(Form4, QPoint()), ui->Label2->size())).toImage();
        ASSERT_EQ(shown.height(), 13);
        // The underline: a row of lime as long as the text, less a pixel
        // at either end at most.
        const int textWidth = QFontMetrics(ui->Label2->font()).horizontalAdvance(text);
        int longest = 0;
        for (int y = 0; y < shown.height(); ++y) {
            int run = 0;
            for (int x = 0; x < shown.width(); ++x) {
                // Counts runs of exactly lime pixels and keeps the longest run in any row.
                run = shown.pixel(x, y) == qRgb(0, 255, 0) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        EXPECT_GE(longest, textWidth - 2) << "of " << textWidth;
    }
}

TEST_F(ExamWindow, TheRunnerEndsTheTimeAfterSixHundredSteps)
{
    open();
    // At 20 minutes the interval is 2000 ms, and 600 steps make 1200 s.
    apply(0, 1); // 20 minutes: a step each 2 s
    start();
    runnerSteps(599);
    // The frames move one pixel a step from x 608: after 599 steps x is 9, and after 600 it is 8.
    EXPECT_EQ(ui->Image103->Left(), 9);
    EXPECT_TRUE(boxTexts().isEmpty());
    runnerSteps(1);
    for (QWidget *frame : Form4->frames())
        EXPECT_EQ(frame->x(), 8);
    EXPECT_EQ(boxTexts(), (QStringList{ExamOver, AskForMarking}));
    EXPECT_FALSE(Form4->Timer1->Enabled() || Form4->Timer2->Enabled() || Form4->Timer3->Enabled());
    // When time runs out the exam still counts as running. Only hand-in and leave stay enabled
    // until the paper is handed in.
    EXPECT_TRUE(state.ExamRunning);
    EXPECT_EQ(toolbar(), (Toolbar{false, true, false, false, false, true}));

    // Leaving is refused until the hand-in, by the button and by the frame.
    env().boxes.clear();
    click(ui->SpeedButton1);
    // Closing from the frame is refused too, with the same message, so two boxes appear.
    EXPECT_FALSE(Form4->close());
    EXPECT_EQ(boxTexts(), (QStringList{StillRunning, StillRunning}));
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_TRUE(state.ExamRunning);

    // A second exam in the same window runs its whole time again.
    handIn();
    apply();
    start();
    // A new start puts the frames back at x 608.
    for (QWidget *frame : Form4->frames())
        EXPECT_EQ(frame->x(), 608);
    countdownSteps(1);
    EXPECT_EQ(ui->Label2->text(), QStringLiteral("9 分59 秒"));
}

// FrameStep is kept in the shared state, which only SetUp resets. It therefore survives deleting
// and reopening the window within one test.
TEST_F(ExamWindow, TheDogGoesOnFromWhereTheLastExamStopped)
{
    open();
    apply();
    start();
    for (int i = 0; i < 3; ++i)
        Form4->Timer3Timer(Form4->Timer3);
    const int step = state.FrameStep;
    handIn();
    // Relies on destruction clearing Form4, as TearDown checks, so open() and the final delete see
    // nullptr.
    delete Form4;
    env().boxes.clear();

    open();
    apply();
    start();
    EXPECT_EQ(state.FrameStep, step);
    Form4->Timer3Timer(Form4->Timer3);
    // The step cycles through 0 to 6. Step 0 and step 1 both show frames()[0], per the index
    // chosen on the next line.
    EXPECT_EQ(state.FrameStep, (step + 1) % 7);
    // Frame 1 is Image108, frame 6 Image103.
    const TImage *shown = static_cast<TImage *>(Form4->frames()[state.FrameStep == 0 ? 0 : state.FrameStep - 1]);
    EXPECT_FALSE(shown->isHidden());
    EXPECT_EQ(Form4->frames()[0], ui->Image108);
}

TEST_F(ExamWindow, HandInNeedsTheNameOfPageOne)
{
    open();
    apply(9); // 100 questions
    start();
    click(ui->SpeedButton7);
    EXPECT_EQ(boxTexts(), QStringList{NoName});
    EXPECT_TRUE(state.ExamRunning);

    // A name typed on page 2 counts once the focus has left its box.
    click(ui->SpeedButton8);
    EXPECT_FALSE(ui->Panel54->isHidden());
    ui->Edit102->setFocus();
    QTest::keyClicks(ui->Edit102, QStringLiteral("Li"));
    // A flat button takes no focus, so Edit102 keeps it and its name is not yet copied.
    click(ui->SpeedButton7); // a flat button takes no focus
    // Nor does the message box, which only takes the window's activation.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(ui->Edit102, &deactivated);
    EXPECT_EQ(boxTexts(), (QStringList{NoName, NoName}));
    EXPECT_TRUE(ui->Edit51->text().isEmpty());
    QTest::keyClick(ui->Edit102, Qt::Key_Tab);
    EXPECT_EQ(ui->Edit51->text(), QStringLiteral("Li"));

    // "上一页" with page 2's box focused carries the name across too.
    ui->Edit102->setFocus();
    ui->Edit102->setText(QStringLiteral("Wang"));
    click(ui->SpeedButton9);
    EXPECT_EQ(ui->Edit51->text(), QStringLiteral("Wang"));
    // And back: an emptied page 1 box empties page 2's.
    ui->Edit51->setFocus();
    ui->Edit51->clear();
    Form4->SlotEdits[0]->setFocus();
    EXPECT_TRUE(ui->Edit102->text().isEmpty());

    // A name made only of blanks is accepted.
    ui->Edit51->setText(QStringLiteral("   ")); // blanks are a name
    env().boxes.clear();
    env().sounds.clear();
    click(ui->SpeedButton7);
    EXPECT_EQ(boxTexts(), QStringList{AskForMarking});
    EXPECT_FALSE(state.ExamRunning);
    // After hand-in, only mark, paper, settings and leave are enabled.
    EXPECT_EQ(toolbar(), (Toolbar{true, false, false, true, true, true}));
    EXPECT_FALSE(Form4->Timer1->Enabled() || Form4->Timer2->Enabled() || Form4->Timer3->Enabled());
    EXPECT_EQ(env().sounds.size(), 1);
}

TEST_F(ExamWindow, PageButtonsFollowThePaper)
{
    open();
    apply(4); // 50 questions
    start();
    // With 50 questions the page-2 button is hidden, and clicking it leaves page 1 in view.
    EXPECT_TRUE(ui->SpeedButton8->isHidden());
    click(ui->SpeedButton8);
    EXPECT_FALSE(ui->Panel2->isHidden());
    EXPECT_TRUE(ui->Panel54->isHidden());
    handIn();

    // SpeedButton4 brings back the settings panel before the next apply.
    click(ui->SpeedButton4);
    apply(5); // 60 questions
    start();
    EXPECT_FALSE(ui->SpeedButton8->isHidden());
    click(ui->SpeedButton8);
    EXPECT_TRUE(ui->Panel2->isHidden());
    EXPECT_FALSE(ui->Panel54->isHidden());
    EXPECT_FALSE(Form4->SlotLabels[59]->text().isEmpty());
    EXPECT_TRUE(Form4->SlotLabels[60]->text().isEmpty());
    handIn();

    // A smaller paper made from page 2 leaves page 2 in view, empty.
    click(ui->SpeedButton4);
    apply(2); // 30 questions
    EXPECT_FALSE(ui->Panel54->isHidden());
    for (int slot = 50; slot < 100; ++slot) {
        EXPECT_TRUE(Form4->SlotLabels[slot]->text().isEmpty());
        EXPECT_FALSE(Form4->SlotEdits[slot]->singleBorder());
    }
    click(ui->SpeedButton9);
    EXPECT_FALSE(ui->Panel2->isHidden());
    EXPECT_TRUE(ui->Panel54->isHidden());
}

TEST_F(ExamWindow, MarkingComparesTextsAndScoresThePaper)
{
    open();
    apply(); // 10 questions
    start();
    // Slot 0 right; slot 1 with a leading zero; slot 2 with a blank; slot 3
    // with a plus sign; slot 4 with a full-width digit; slot 5 empty; the
    // rest right but slot 9.
    const int answer1 = state.PaperAnswers[1];
    answer(0, true);
    Form4->SlotEdits[1]->setText(QLatin1Char('0') + QString::number(answer1));
    Form4->SlotEdits[2]->setText(QLatin1Char(' ') + QString::number(state.PaperAnswers[2]));
    Form4->SlotEdits[3]->setText(QLatin1Char('+') + QString::number(state.PaperAnswers[3]));
    // Full-width zeros replace the zero digits and a full-width one is appended, so the text
    // differs from the answer even if it has no zero.
    Form4->SlotEdits[4]->setText(QString::number(state.PaperAnswers[4]).replace(QLatin1Char('0'), QChar(0xFF10)) +
                                 QChar(0xFF11));
    for (int slot = 6; slot < 9; ++slot)
        answer(slot, true);
    answer(9, false);
    Form4->SlotEdits[42]->setText(QStringLiteral("5")); // beyond the paper
    handIn();
    env().sounds.clear();
    mark();

    const QList<bool> right{true, false, false, false, false, false, true, true, true, false};
    for (int slot = 0; slot < 10; ++slot) {
        SCOPED_TRACE(slot);
        TImage *markImage = Form4->SlotMarks[slot];
        EXPECT_FALSE(markImage->isHidden());
        EXPECT_EQ(markImage->picture(), right[slot] ? ui->Image102->picture() : ui->Image101->picture());
        EXPECT_TRUE(markImage->ShowHint());
        EXPECT_EQ(markImage->Hint(), QString::number(state.PaperAnswers[slot]));
        EXPECT_EQ(markImage->toolTip(), QString::number(state.PaperAnswers[slot]));
        EXPECT_EQ(Form4->SlotEdits[slot]->fontColor(), right[slot] ? QColor(0, 0, 255) : QColor(255, 0, 0));
    }
    // Slots 0, 6, 7 and 8 are right, so 4 of 10 gives 40分.
    EXPECT_EQ(state.RightCount, 4);
    EXPECT_EQ(ui->Label118->text(), QStringLiteral("40分"));
    EXPECT_EQ(ui->Label122->text(), QStringLiteral("40分"));
    EXPECT_FALSE(ui->Label120->isHidden());
    EXPECT_FALSE(ui->SpeedButton6->isEnabled());
    EXPECT_EQ(env().sounds.size(), 1);
    // Beyond the paper nothing changed.
    EXPECT_TRUE(Form4->SlotMarks[42]->isHidden());
    // Slot 42 is beyond the paper: it gets no mark and its text stays. Slot 10 gets no hint.
    EXPECT_FALSE(Form4->SlotMarks[10]->ShowHint());
    EXPECT_EQ(Form4->SlotEdits[42]->text(), QStringLiteral("5"));

    // A new paper clears every slot.
    apply();
    for (int slot = 0; slot < 100; ++slot) {
        EXPECT_TRUE(Form4->SlotMarks[slot]->isHidden());
        EXPECT_FALSE(Form4->SlotMarks[slot]->ShowHint());
        EXPECT_TRUE(Form4->SlotEdits[slot]->text().isEmpty());
        // The colour of each answer box goes back to the palette's text colour.
        EXPECT_EQ(Form4->SlotEdits[slot]->fontColor(), QApplication::palette().color(QPalette::Text));
    }
    EXPECT_TRUE(ui->Label118->text().isEmpty());
    // The hint on the marks goes with the next exam's start.
    start();
    EXPECT_TRUE(ui->Label120->isHidden());
}

// Count items 0, 2, 3 and 6 give 10, 30, 40 and 70 questions. For example, 1 right of 30 scores
// 3.3333分.
TEST_F(ExamWindow, ScoresByTheQuestionsOnThePaper)
{
    const struct {
        int count; // item of "考试题数"
        int right;
        const char *score;
    } cases[] = {
        {0, 10, "100分"}, {0, 0, "0分"}, {2, 1, "3.3333分"}, {2, 2, "6.6667分"}, {3, 1, "2.5分"}, {6, 1, "1.4286分"},
    };
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.score);
        apply(c.count);
        start();
        for (int slot = 0; slot < c.right; ++slot)
            answer(slot, true);
        handIn();
        mark();
        EXPECT_EQ(ui->Label118->text(), QString::fromUtf8(c.score));
        EXPECT_EQ(ui->Label122->text(), QString::fromUtf8(c.score));
        env().boxes.clear();
    }
}

TEST_F(ExamWindow, AHundredQuestionsAreMarkedOnBothPages)
{
    // Item 9 makes 100 questions. Marking sets page 2's marks even while page 1 is shown, and 99
    // right gives 99分.
    open();
    apply(9);
    start();
    for (int slot = 0; slot < 100; ++slot)
        answer(slot, slot != 99);
    handIn();
    mark(); // page 1 on show
    EXPECT_TRUE(ui->Panel54->isHidden());
    EXPECT_FALSE(Form4->SlotMarks[50]->isHidden());
    EXPECT_EQ(Form4->SlotMarks[99]->picture(), ui->Image101->picture());
    EXPECT_EQ(ui->Label122->text(), QStringLiteral("99分"));
}

// With no exam running, leave closes the window without a message. During an exam, close() from
// the frame is refused until hand-in.
TEST_F(ExamWindow, LeavingWithoutAnExamClosesTheWindow)
{
    open();
    apply();
    click(ui->SpeedButton1);
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_TRUE(boxTexts().isEmpty());
    delete Form4;

    // From the frame, with a paper handed in.
    open();
    apply();
    start();
    EXPECT_FALSE(Form4->close());
    handIn();
    EXPECT_TRUE(Form4->close());
    EXPECT_FALSE(Form4->isVisible());
}
