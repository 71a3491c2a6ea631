#pragma once
// The exam hall: settings, a paper of up to 100 questions on two pages, the
// timed exam, the hand-in and the marking.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/framecycle.h"

#include <QList>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

namespace Ui {
class TForm4;
}

class TForm4 : public platform::TForm {
public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

    Ui::TForm4 *ui() const { return ui_.get(); }
    platform::TTimer *Timer1 = nullptr;
    platform::TTimer *Timer2 = nullptr;
    platform::TTimer *Timer3 = nullptr;

    // The question slots by slot number: 0 to 49 on page 1, 50 to 99 on page 2.
    std::array<platform::TLabel *, 100> SlotLabels{};
    std::array<platform::TEdit *, 100> SlotEdits{};
    std::array<platform::TImage *, 100> SlotMarks{};

    void FormCreate(QObject *Sender) override;
    void FormCloseQuery(QObject *Sender, bool &CanClose) override;
    // Empties all 100 slots before a new paper.
    void ClearExamSlots();
    // Draws a paper and writes it into the slots.
    void MakeExamPaper();
    void SpeedButton8Click(QObject *Sender);
    void SpeedButton9Click(QObject *Sender);
    void Edit51Exit(QObject *Sender);
    void Edit102Exit(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void SpeedButton5Click(QObject *Sender);
    void Timer1Timer(QObject *Sender);
    void Timer2Timer(QObject *Sender);
    void Timer3Timer(QObject *Sender);
    void SpeedButton7Click(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton6Click(QObject *Sender);

    platform::AnimationFrames frames() const;

private:
    // Builds the slot panels of a page by the slot grid.
    void buildSlots(platform::TPanel *page, int firstSlot);

    std::unique_ptr<Ui::TForm4> ui_;
};

extern TForm4 *Form4;

// The exam's state: one copy for the program, kept when a window closes.
namespace kaochang {

extern int ExamMinutes;
extern int SecondTick;
extern bool SettingsDone;
extern bool ExamRunning;
extern int MinutesLeft;
extern int QuestionCount;
extern int ExamRange;
extern int ExamOperationKind;
extern int FrameStep;
extern int RightCount;
// The score of the last marking, in ten-thousandths of a point.
extern std::int64_t ExamScore;

// The paper: entry i is question i, shown in slot i.
extern QList<int> PaperFirstOperands;
extern QList<int> PaperSecondOperands;
extern QList<int> PaperAnswers;
extern QStringList PaperTexts;

} // namespace kaochang
