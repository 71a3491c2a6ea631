#include "drills/lianxi.h"

#include "drills/question.h"
#include "drills/records.h"
#include "drills/score.h"
#include "platform/localetext.h"
#include "ui_lianxi.h"

using namespace platform;

TForm2 *Form2 = nullptr;

lianxi::State lianxi::state;

using namespace lianxi;

namespace {

// The row of the operand labels that their digits stand on, level on every
// question whatever face draws them: where the form's 64-pixel face, 55
// pixels above its base line and 9 below, stands at the foot of the second
// operand's 65-pixel label. Both labels start on the same row.
constexpr int OperandBaseline = 65 - 9;

// The runner leaves from column 672 and the time is up at column 80.
constexpr Runner DrillRunner{672, 80};

const QString NothingAnswered = QStringLiteral("本次学习还没有记录！");

} // namespace

TForm2::TForm2(QWidget *parent) : TForm(parent), ui_(std::make_unique<Ui::TForm2>())
{
    ui_->setupUi(this);
    finishLayout();
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(792, 573);
    // The answer box takes what is typed and pasted, nothing dropped on it.
    ui_->Edit1->setAcceptDrops(false);
    ui_->Label2->setBaseline(OperandBaseline);
    ui_->Label3->setBaseline(OperandBaseline);

    Timer1 = new TTimer(this, 50, false);
    Timer2 = new TTimer(this, 1000, false);
    Timer1->OnTimer = [this](QObject *s) { Timer1Timer(s); };
    Timer2->OnTimer = [this](QObject *s) { Timer2Timer(s); };

    Ui::TForm2 &u = *ui_;
    u.SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    u.SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    u.SpeedButton3->OnClick = [this](QObject *s) { SpeedButton3Click(s); };
    u.SpeedButton4->OnClick = [this](QObject *s) { SpeedButton4Click(s); };
    u.SpeedButton5->OnClick = [this](QObject *s) { SpeedButton5Click(s); };
    u.SpeedButton6->OnClick = [this](QObject *s) { SpeedButton6Click(s); };
    u.SpeedButton7->OnClick = [this](QObject *s) { SpeedButton7Click(s); };
    u.SpeedButton8->OnClick = [this](QObject *s) { SpeedButton8Click(s); };
    u.SpeedButton9->OnClick = [this](QObject *s) { SpeedButton9Click(s); };
    u.SpeedButton10->OnClick = [this](QObject *s) { SpeedButton10Click(s); };
    u.SpeedButton11->OnClick = [this](QObject *s) { SpeedButton11Click(s); };
    u.SpeedButton12->OnClick = [this](QObject *s) { SpeedButton12Click(s); };
    u.SpeedButton13->OnClick = [this](QObject *s) { SpeedButton13Click(s); };
    u.SpeedButton14->OnClick = [this](QObject *s) { SpeedButton14Click(s); };
    u.SpeedButton15->OnClick = [this](QObject *s) { SpeedButton15Click(s); };
    u.SpeedButton16->OnClick = [this](QObject *s) { SpeedButton16Click(s); };
    u.SpeedButton17->OnClick = [this](QObject *s) { SpeedButton17Click(s); };
    u.SpeedButton18->OnClick = [this](QObject *s) { SpeedButton18Click(s); };
    u.SpeedButton19->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    u.Edit1->OnKeyPress = [this](QObject *s, QChar &key) { Edit1KeyPress(s, key); };
    u.Label12->OnClick = [this](QObject *s) { Label12Click(s); };
    u.Label13->OnClick = [this](QObject *s) { Label13Click(s); };
}

TForm2::~TForm2()
{
    if (Form2 == this)
        Form2 = nullptr;
}

AnimationFrames TForm2::frames() const
{
    return {ui_->Image3, ui_->Image4, ui_->Image5, ui_->Image6, ui_->Image7, ui_->Image8};
}

void TForm2::FormCreate(QObject *)
{
    Ui::TForm2 &u = *ui_;
    for (TSpeedButton *button : {u.SpeedButton1, u.SpeedButton2, u.SpeedButton3, u.SpeedButton4, u.SpeedButton5,
                                 u.SpeedButton6, u.SpeedButton7, u.SpeedButton8, u.SpeedButton9, u.SpeedButton10,
                                 u.SpeedButton11, u.SpeedButton12, u.SpeedButton13, u.SpeedButton14, u.SpeedButton15})
        button->setCursorIndex(1);
    u.Edit1->setCursorIndex(1);
    u.RadioGroup1->setItemIndex(0);
    u.RadioGroup2->setItemIndex(0);
    state.FrameStep = 0;
    state.Answering = false;
}

void TForm2::SetMode(const QString &modeTitle, const QString &restartCaption)
{
    setCaption(modeTitle);
    ui_->SpeedButton17->setText(restartCaption);
}

void TForm2::MakeDrillQuestion()
{
    Ui::TForm2 &u = *ui_;
    Randomize();
    state.QuestionRange = StrToInt(u.RadioGroup1->itemText());
    const drills::Question q = drills::DrawQuestion(state.QuestionRange, u.RadioGroup2->itemIndex());
    state.QuestionKind = q.Kind;
    state.FirstOperand = q.First;
    state.SecondOperand = q.Second;
    state.CurrentAnswer = q.Result;

    state.OperatorText = QString::fromLatin1(drills::OperatorText(state.QuestionKind));
    const std::array<TImage *, 4> signs{u.Image9, u.Image10, u.Image11, u.Image12};
    const int shown = state.QuestionKind - 1;
    signs[shown]->BringToFront();
    for (int i = 0; i < 4; ++i)
        signs[i]->setVisible(i == shown);

    u.Label2->setText(IntToStr(state.FirstOperand));
    u.Label3->setText(IntToStr(state.SecondOperand));
}

// Start: a new drill, timed in a competition.
void TForm2::SpeedButton4Click(QObject *)
{
    Ui::TForm2 &u = *ui_;
    state.Answering = true;
    if (Caption() == drills::CompetitionTitle) {
        DrillRunner.ToStart(frames());
        Timer1->setEnabled(true);
        Timer2->setEnabled(true);
    }
    u.Image2->setVisible(true);
    u.Label1->hide();
    u.Panel2->hide();
    u.SpeedButton15->setEnabled(true);
    u.Edit1->setReadOnly(false);
    state.RightCount = 0;
    state.WrongCount = 0;
    state.TotalCount = 0;
    u.ListBox1->Clear();
    u.ListBox2->Clear();
    MakeDrillQuestion();
}

// Leave: the window closes, which ends the drill.
void TForm2::SpeedButton1Click(QObject *)
{
    Close();
}

// The drill ends and leaves nothing for the next window, also when the
// desktop closes the window (Alt+F4), with the results panel open or not.
void TForm2::FormClose(QObject *)
{
    Ui::TForm2 &u = *ui_;
    state.Answering = false;
    setFormStyle(TFormStyle::fsNormal);
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    u.SpeedButton15->setEnabled(false);
    u.Edit1->setReadOnly(true);
    state.RightCount = 0;
    state.WrongCount = 0;
    state.TotalCount = 0;
    for (QWidget *frame : frames())
        frame->setVisible(false);
    u.Label1->hide();
    u.ListBox1->Clear();
    u.ListBox2->Clear();
    u.Label2->clear();
    u.Label3->clear();
    u.Edit1->clear();
}

// Restart, from the results.
void TForm2::SpeedButton17Click(QObject *Sender)
{
    enableBottomBar(true);
    SpeedButton4Click(Sender);
}

// "▲": on top until the leave.
void TForm2::Label12Click(QObject *)
{
    setFormStyle(TFormStyle::fsStayOnTop);
}

// "―"
void TForm2::Label13Click(QObject *)
{
    Application->Minimize();
}

// Only digits, Backspace and Enter reach the answer box; Enter confirms.
void TForm2::Edit1KeyPress(QObject *Sender, QChar &Key)
{
    const bool digit = Key >= QLatin1Char('0') && Key <= QLatin1Char('9');
    if (!digit && Key != QChar(8) && Key != QChar(13))
        Key = QChar();
    if (Key == QChar(13))
        SpeedButton15Click(Sender);
}

void TForm2::enableBottomBar(bool enabled)
{
    Ui::TForm2 &u = *ui_;
    for (TSpeedButton *button : {u.SpeedButton1, u.SpeedButton2, u.SpeedButton3, u.SpeedButton4})
        button->setEnabled(enabled);
}

void TForm2::appendDigit(QChar digit)
{
    if (!state.Answering)
        return;
    TEdit *box = ui_->Edit1;
    if (box->text() == QStringLiteral("0")) {
        if (digit == QLatin1Char('0'))
            return;
        box->clear();
    }
    box->setText(box->text() + digit);
}

void TForm2::SpeedButton5Click(QObject *)
{
    appendDigit(QLatin1Char('0'));
}

void TForm2::SpeedButton6Click(QObject *)
{
    appendDigit(QLatin1Char('1'));
}

void TForm2::SpeedButton7Click(QObject *)
{
    appendDigit(QLatin1Char('2'));
}

void TForm2::SpeedButton8Click(QObject *)
{
    appendDigit(QLatin1Char('3'));
}

void TForm2::SpeedButton9Click(QObject *)
{
    appendDigit(QLatin1Char('4'));
}

void TForm2::SpeedButton10Click(QObject *)
{
    appendDigit(QLatin1Char('5'));
}

void TForm2::SpeedButton11Click(QObject *)
{
    appendDigit(QLatin1Char('6'));
}

void TForm2::SpeedButton12Click(QObject *)
{
    appendDigit(QLatin1Char('7'));
}

void TForm2::SpeedButton13Click(QObject *)
{
    appendDigit(QLatin1Char('8'));
}

void TForm2::SpeedButton14Click(QObject *)
{
    appendDigit(QLatin1Char('9'));
}

// "清除"
void TForm2::SpeedButton18Click(QObject *)
{
    ui_->Edit1->clear();
}

// "确定": checks the answer, lists and counts it, and draws the next question.
void TForm2::SpeedButton15Click(QObject *)
{
    Ui::TForm2 &u = *ui_;
    if (!state.Answering)
        return;
    const QString answer = u.Edit1->text();
    if (answer.isEmpty())
        return;
    // The line takes the answer as entered once the conversion has accepted
    // it: blanks, a sign and digits, so never a control character.
    const int value = StrToInt(answer);
    const QString line = u.Label2->text() + state.OperatorText + u.Label3->text() + QLatin1Char('=') + answer;
    if (value == state.CurrentAnswer) {
        PlayProgramSound(QStringLiteral("Sound\\dui.wav"));
        ++state.RightCount;
        u.ListBox1->Add(line);
    } else {
        PlayProgramSound(QStringLiteral("Sound\\cuo.wav"));
        ++state.WrongCount;
        u.ListBox2->Add(line);
    }
    ++state.TotalCount;
    u.Edit1->clear();
    u.Label2->clear();
    u.Label3->clear();
    MakeDrillQuestion();
}

// The dog runs on the spot.
void TForm2::Timer1Timer(QObject *)
{
    FrameCycleStep(frames(), state.FrameStep);
}

// The runner walks a column a second; at the end column the time is up.
void TForm2::Timer2Timer(QObject *Sender)
{
    Ui::TForm2 &u = *ui_;
    if (DrillRunner.Step(frames())) {
        state.Answering = false;
        Timer1->setEnabled(false);
        Timer2->setEnabled(false);
        u.Label1->show();
        u.SpeedButton15->setEnabled(false);
        u.Edit1->setReadOnly(true);
        SpeedButton3Click(Sender);
    }
}

// The results: the counts, the score and both lists.
void TForm2::SpeedButton3Click(QObject *)
{
    Ui::TForm2 &u = *ui_;
    if (state.TotalCount == 0) {
        ShowMessage(NothingAnswered);
        return;
    }
    enableBottomBar(false);
    u.Panel2->show();
    u.Label7->setText(IntToStr(state.TotalCount));
    u.Label8->setText(IntToStr(state.RightCount));
    u.Label9->setText(IntToStr(state.WrongCount));
    state.DrillScore = drills::Score(state.RightCount, state.TotalCount);
    u.Label11->setText(drills::ScoreText(state.DrillScore, DecimalSeparator(Application->environment().locale())));
}

// "我知道了"
void TForm2::SpeedButton16Click(QObject *)
{
    enableBottomBar(true);
    ui_->Panel2->hide();
}

// Saves both lists as the day's record files of the drill's mode, in place
// of what this run saved there before; lines that another run of the
// program saved stay. Each file is written whole or not at all, and takes
// the date of its own writing.
void TForm2::SpeedButton2Click(QObject *)
{
    Ui::TForm2 &u = *ui_;
    if (state.TotalCount == 0) {
        ShowMessage(NothingAnswered);
        return;
    }
    const auto folders = drills::RecordFoldersOf(Caption());
    if (!folders)
        return;
    const auto recordPath = [](const QString &folder) {
        return Application->programPath(folder + drills::RecordFileName(TodayFileText()));
    };
    state.RecordsWritten.Write(recordPath(folders->right), u.ListBox1->Lines());
    state.RecordsWritten.Write(recordPath(folders->wrong), u.ListBox2->Lines());
    ShowMessage(QStringLiteral("保存完成！"));
}
