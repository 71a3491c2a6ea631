#include "exam/kaochang.h"

#include "drills/question.h"
#include "drills/score.h"
#include "exam/paper.h"
#include "platform/errors.h"
#include "platform/localetext.h"
#include "ui_kaochang.h"

#include <QApplication>

using namespace platform;

TForm4 *Form4 = nullptr;

kaochang::State kaochang::state;

using namespace kaochang;

namespace {

// The runner leaves from column 608, and the time is up at column 8.
constexpr Runner ExamRunner{608, 8};

const QString ExamSound = QStringLiteral("Sound\\kaoshi.WAV");
const QString AskForMarking = QStringLiteral("请单击{判卷}，审核自己考试成绩！正确答案在判卷后对错符号的提示信息中！");

// The slot components' numbers in their names: page 1 and page 2 count on
// from different places.
int panelNumber(int slot)
{
    return slot < 50 ? slot + 4 : slot + 5;
}
int labelNumber(int slot)
{
    return slot < 50 ? slot + 3 : slot + 17;
}
int editNumber(int slot)
{
    return slot < 50 ? slot + 1 : slot + 2;
}
int markNumber(int slot)
{
    return slot + 1;
}

QFont slotFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QColor windowTextColor()
{
    return QApplication::palette().color(QPalette::Text);
}

} // namespace

TForm4::TForm4(QWidget *parent) : TForm(parent), ui_(std::make_unique<Ui::TForm4>())
{
    ui_->setupUi(this);
    finishLayout();
    // A sizeable frame with a title, a system menu and a minimise box.
    setWindowFlags(windowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setOuterSize(QSize(800, 600));
    buildSlots(ui_->Panel2, 0);
    buildSlots(ui_->Panel54, 50);

    Timer1 = new TTimer(this, 1000, false);
    Timer2 = new TTimer(this, 1000, false);
    Timer3 = new TTimer(this, 50, false);
    Timer1->OnTimer = [this](QObject *s) { Timer1Timer(s); };
    Timer2->OnTimer = [this](QObject *s) { Timer2Timer(s); };
    Timer3->OnTimer = [this](QObject *s) { Timer3Timer(s); };

    Ui::TForm4 &u = *ui_;
    u.SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    u.SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    u.SpeedButton3->OnClick = [this](QObject *s) { SpeedButton3Click(s); };
    u.SpeedButton4->OnClick = [this](QObject *s) { SpeedButton4Click(s); };
    u.SpeedButton5->OnClick = [this](QObject *s) { SpeedButton5Click(s); };
    u.SpeedButton6->OnClick = [this](QObject *s) { SpeedButton6Click(s); };
    u.SpeedButton7->OnClick = [this](QObject *s) { SpeedButton7Click(s); };
    u.SpeedButton8->OnClick = [this](QObject *s) { SpeedButton8Click(s); };
    u.SpeedButton9->OnClick = [this](QObject *s) { SpeedButton9Click(s); };
    u.Edit51->OnExit = [this](QObject *s) { Edit51Exit(s); };
    u.Edit102->OnExit = [this](QObject *s) { Edit102Exit(s); };
}

TForm4::~TForm4()
{
    if (Form4 == this)
        Form4 = nullptr;
}

namespace {

// A slot's mark beside its answer box.
constexpr QRect SlotMarkPlace(200, 0, 25, 25);

} // namespace

QList<PictureUse> TForm4::Pictures()
{
    const QList<PictureUse> form = FormPictures();
    QList<PictureUse> uses = form;
    // The marks take the pictures of the two sample marks, at their own size.
    for (const PictureUse &use : form) {
        if (use.component == QLatin1String("Image101") || use.component == QLatin1String("Image102"))
            uses.append({QStringLiteral("SlotMark"), use.path, SlotMarkPlace.size()});
    }
    return uses;
}

void TForm4::buildSlots(TPanel *page, int firstSlot)
{
    QWidget *previous = nullptr;
    for (int k = 0; k < 50; ++k) {
        const int slot = firstSlot + k;
        auto *panel = new TPanel(page);
        panel->setObjectName(QStringLiteral("Panel%1").arg(panelNumber(slot)));
        panel->setGeometry(8 + 232 * (k % 3), 8 + 24 * (k / 3), 225, 25);
        panel->setColor(QApplication::palette().color(QPalette::Base));

        auto *label = new TLabel(panel);
        label->setObjectName(QStringLiteral("Label%1").arg(labelNumber(slot)));
        label->setGeometry(8, 6, 97, 16);
        label->setFont(slotFont(13, true));
        label->setAlignment(Qt::AlignCenter);

        auto *edit = new TEdit(panel);
        edit->setObjectName(QStringLiteral("Edit%1").arg(editNumber(slot)));
        edit->setGeometry(104, 3, 89, 19);
        edit->setFont(slotFont(11, true));

        auto *mark = new TImage(panel);
        mark->setObjectName(QStringLiteral("Image%1").arg(markNumber(slot)));
        mark->setGeometry(SlotMarkPlace);
        mark->setStretch(true);
        mark->setVisible(false);

        // Each slot's controls are kept as they are made, so that opening
        // the window looks none of them up by name.
        SlotLabels[slot] = label;
        SlotEdits[slot] = edit;
        SlotMarks[slot] = mark;

        // Tab walks the answer boxes in slot order, then the page's name box.
        if (previous)
            setTabOrder(previous, edit);
        previous = edit;
    }
    setTabOrder(previous, firstSlot == 0 ? ui_->Edit51 : ui_->Edit102);
}

AnimationFrames TForm4::frames() const
{
    return {ui_->Image108, ui_->Image107, ui_->Image106, ui_->Image105, ui_->Image104, ui_->Image103};
}

AnimationFrames TForm4::runnerFrames() const
{
    return {ui_->Image103, ui_->Image104, ui_->Image105, ui_->Image106, ui_->Image107, ui_->Image108};
}

void TForm4::FormCreate(QObject *)
{
    state.ExamMinutes = 10;
    state.SecondTick = 0;
    state.SettingsDone = false;
    state.ExamRunning = false;
}

void TForm4::ClearExamSlots()
{
    const QColor text = windowTextColor();
    for (int slot = 0; slot < 100; ++slot) {
        SlotLabels[slot]->clear();
        SlotEdits[slot]->clear();
        SlotMarks[slot]->setVisible(false);
        SlotEdits[slot]->setFontColor(text);
        SlotMarks[slot]->setShowHint(false);
        SlotEdits[slot]->setSingleBorder(false);
    }
}

// "下一页": page 2, when the paper reaches it.
void TForm4::SpeedButton8Click(QObject *)
{
    if (state.QuestionCount > 50) {
        ui_->Panel2->hide();
        ui_->Panel54->show();
    }
}

// "上一页"
void TForm4::SpeedButton9Click(QObject *)
{
    ui_->Panel2->show();
    ui_->Panel54->hide();
}

// The two name boxes hold one name.
void TForm4::Edit51Exit(QObject *)
{
    ui_->Edit102->setText(ui_->Edit51->text());
}

void TForm4::Edit102Exit(QObject *)
{
    ui_->Edit51->setText(ui_->Edit102->text());
}

// The toolbar's "设置": the settings panel again.
void TForm4::SpeedButton4Click(QObject *)
{
    ui_->Panel3->show();
    ui_->Panel2->hide();
    ui_->SpeedButton6->setEnabled(false);
}

// The settings panel's "设置": the exam time and the number of questions,
// then a paper.
void TForm4::SpeedButton3Click(QObject *Sender)
{
    Ui::TForm4 &u = *ui_;
    const int time = u.RadioGroup4->itemIndex();
    state.ExamMinutes = 10 * (time + 1);
    Timer1->setInterval(1000 * (time + 1));
    state.QuestionCount = 10 * (u.RadioGroup3->itemIndex() + 1);
    u.Panel3->hide();
    state.SettingsDone = true;
    SpeedButton2Click(Sender);
}

// "出题"
void TForm4::SpeedButton2Click(QObject *Sender)
{
    Ui::TForm4 &u = *ui_;
    if (!state.SettingsDone) {
        ShowMessage(QStringLiteral("请先设置考试条件后再出试题！"));
        SpeedButton4Click(Sender);
        return;
    }
    u.Panel2->hide();
    u.Label119->show();
    ClearExamSlots();
    MakeExamPaper();
    PlayProgramSound(ExamSound);
    u.Label118->clear();
    u.Label122->clear();
    u.Label119->setText(QStringLiteral("出题完成，请单击{考试}开始考试"));
    u.SpeedButton5->setEnabled(true);
}

void TForm4::MakeExamPaper()
{
    state.PaperFirstOperands.resize(state.QuestionCount);
    state.PaperSecondOperands.resize(state.QuestionCount);
    state.PaperAnswers.resize(state.QuestionCount);
    state.PaperTexts.resize(state.QuestionCount);
    // One seed for the whole paper.
    Randomize();
    state.ExamRange = StrToInt(ui_->RadioGroup1->itemText());
    for (int i = 0; i < state.QuestionCount; ++i) {
        const drills::Question q = drills::DrawQuestion(state.ExamRange, ui_->RadioGroup2->itemIndex());
        state.ExamOperationKind = q.Kind;
        state.PaperFirstOperands[i] = q.First;
        state.PaperSecondOperands[i] = q.Second;
        state.PaperAnswers[i] = q.Result;
        state.PaperTexts[i] = exam::ExamQuestionText(q);
    }
    for (int slot = 0; slot < state.QuestionCount; ++slot) {
        SlotLabels[slot]->setText(state.PaperTexts[slot]);
        SlotEdits[slot]->setSingleBorder(true);
    }
}

// "考试": the exam and its clock begin.
void TForm4::SpeedButton5Click(QObject *)
{
    Ui::TForm4 &u = *ui_;
    PlayProgramSound(ExamSound);
    u.Label119->hide();
    u.SpeedButton2->setEnabled(false);
    u.SpeedButton4->setEnabled(false);
    state.SettingsDone = false;
    state.ExamRunning = true;
    u.Shape3->resize(600, u.Shape3->height());
    ExamRunner.ToStart(runnerFrames());
    state.MinutesLeft = state.ExamMinutes - 1;
    state.SecondTick = 0;
    // The runner's clock first: when its last step and the count-down's
    // last second fall due together, the time is up before the count-down
    // would show a minute below nought.
    Timer1->setEnabled(true);
    Timer2->setEnabled(true);
    Timer3->setEnabled(true);
    u.SpeedButton5->setEnabled(false);
    u.SpeedButton7->setEnabled(true);
    u.Edit51->clear();
    u.Edit102->clear();
    u.SpeedButton8->setVisible(state.QuestionCount > 50);
    u.Panel2->show();
    u.Label120->hide();
    for (TLabel *time : {u.Label54, u.Label61})
        time->setText(u.RadioGroup4->itemText());
    for (TLabel *count : {u.Label56, u.Label63})
        count->setText(u.RadioGroup3->itemText());
    for (TLabel *kind : {u.Label58, u.Label65})
        kind->setText(u.RadioGroup2->itemText());
}

// The runner walks a column a tick; at the end column the time is up.
void TForm4::Timer1Timer(QObject *)
{
    if (ExamRunner.Step(runnerFrames())) {
        Timer1->setEnabled(false);
        Timer2->setEnabled(false);
        Timer3->setEnabled(false);
        ShowMessage(QStringLiteral("考试结束！"));
        ShowMessage(AskForMarking);
    }
}

// The count-down text, a second a tick.
void TForm4::Timer2Timer(QObject *)
{
    ++state.SecondTick;
    if (state.SecondTick == 60) {
        --state.MinutesLeft;
        state.SecondTick = 0;
    }
    ui_->Label2->setText(exam::CountdownText(state.MinutesLeft, state.SecondTick));
}

// The dog runs on the spot.
void TForm4::Timer3Timer(QObject *)
{
    FrameCycleStep(frames(), state.FrameStep);
}

// "交卷": the exam ends, with a name.
void TForm4::SpeedButton7Click(QObject *)
{
    Ui::TForm4 &u = *ui_;
    if (u.Edit51->text().isEmpty()) {
        ShowMessage(QStringLiteral("你忘记写名字了"));
        return;
    }
    PlayProgramSound(ExamSound);
    u.SpeedButton7->setEnabled(false);
    u.SpeedButton6->setEnabled(true);
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    Timer3->setEnabled(false);
    state.ExamRunning = false;
    u.SpeedButton2->setEnabled(true);
    u.SpeedButton4->setEnabled(true);
    ShowMessage(AskForMarking);
}

// "退出", and every close of the window: refused while an exam runs.
void TForm4::SpeedButton1Click(QObject *Sender)
{
    Ui::TForm4 &u = *ui_;
    if (state.ExamRunning) {
        ShowMessage(QStringLiteral("考试进行中，请先交卷！"));
        Abort();
    }
    u.SpeedButton6->setEnabled(false);
    u.Label2->clear();
    SpeedButton4Click(Sender);
    Close();
}

void TForm4::FormCloseQuery(QObject *Sender, bool &)
{
    SpeedButton1Click(Sender);
}

// "判卷": a tick or a cross for every question, the right answer as its hint,
// and the score.
void TForm4::SpeedButton6Click(QObject *)
{
    Ui::TForm4 &u = *ui_;
    PlayProgramSound(ExamSound);
    u.SpeedButton6->setEnabled(false);
    state.RightCount = 0;
    for (int slot = 0; slot < state.QuestionCount; ++slot) {
        const QString answer = IntToStr(state.PaperAnswers[slot]);
        TImage *mark = SlotMarks[slot];
        if (exam::AnswerIsRight(SlotEdits[slot]->text(), state.PaperAnswers[slot])) {
            mark->setPicture(u.Image102->picture());
            mark->setVisible(true);
            ++state.RightCount;
            SlotEdits[slot]->setFontColor(QColor(0, 0, 255));
        } else {
            mark->setPicture(u.Image101->picture());
            mark->setVisible(true);
            SlotEdits[slot]->setFontColor(QColor(255, 0, 0));
        }
        mark->setShowHint(true);
        mark->setHint(answer);
    }
    state.ExamScore = drills::Score(state.RightCount, state.QuestionCount);
    const QString separator = DecimalSeparator(Application->environment().locale());
    u.Label118->setText(drills::ScoreText(state.ExamScore, separator));
    u.Label122->setText(drills::ScoreText(state.ExamScore, separator));
    u.Label120->show();
}
