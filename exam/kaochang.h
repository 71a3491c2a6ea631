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
    // The pictures the window draws, to be rendered ahead of its opening.
    static QList<platform::PictureUse> Pictures();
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
    // The pictures of the form itself, made by the build.
    static QList<platform::PictureUse> FormPictures();
    // The frames as the runner moves them: Image103, whose column counts,
    // to Image108; the frame cycle takes them the other way round.
    platform::AnimationFrames runnerFrames() const;
    // Builds the slot panels of a page by the slot grid.
    void buildSlots(platform::TPanel *page, int firstSlot);

    std::unique_ptr<Ui::TForm4> ui_;
};

extern TForm4 *Form4;

// The exam's state: one copy for the program, kept when a window closes.
namespace kaochang {

struct State {
    int ExamMinutes = 0;
    int SecondTick = 0;
    bool SettingsDone = false;
    bool ExamRunning = false;
    int MinutesLeft = 0;
    int QuestionCount = 0;
    int ExamRange = 0;
    int ExamOperationKind = 0;
    int FrameStep = 0;
    int RightCount = 0;
    // The score of the last marking, in ten-thousandths of a point.
    std::int64_t ExamScore = 0;

    // The paper: entry i is question i, shown in slot i.
    QList<int> PaperFirstOperands;
    QList<int> PaperSecondOperands;
    QList<int> PaperAnswers;
    QStringList PaperTexts;
};

extern State state;

} // namespace kaochang
