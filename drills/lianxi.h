#pragma once
// The drill window: practice and competition, told apart by the mode title
// that the main menu sets as the window's caption.
#include "drills/records.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/framecycle.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace Ui {
class TForm2;
}

class TForm2 : public platform::TForm {
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    Ui::TForm2 *ui() const { return ui_.get(); }
    // The pictures the window draws, to be rendered ahead of its opening.
    static QList<platform::PictureUse> Pictures();
    platform::TTimer *Timer1 = nullptr;
    platform::TTimer *Timer2 = nullptr;

    void FormCreate(QObject *Sender) override;
    // The mode, set by the main menu before it shows the window: the caption
    // becomes the mode title (drills::PracticeTitle or
    // drills::CompetitionTitle), then the restart button reads restartCaption.
    void SetMode(const QString &modeTitle, const QString &restartCaption);
    // Every close ends the drill as the leave does.
    void FormClose(QObject *Sender) override;
    // Draws the next question and shows it.
    void MakeDrillQuestion();
    void SpeedButton4Click(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton17Click(QObject *Sender);
    void Label12Click(QObject *Sender);
    void Label13Click(QObject *Sender);
    void Edit1KeyPress(QObject *Sender, QChar &Key);
    void SpeedButton5Click(QObject *Sender);
    void SpeedButton6Click(QObject *Sender);
    void SpeedButton7Click(QObject *Sender);
    void SpeedButton8Click(QObject *Sender);
    void SpeedButton9Click(QObject *Sender);
    void SpeedButton10Click(QObject *Sender);
    void SpeedButton11Click(QObject *Sender);
    void SpeedButton12Click(QObject *Sender);
    void SpeedButton13Click(QObject *Sender);
    void SpeedButton14Click(QObject *Sender);
    void SpeedButton18Click(QObject *Sender);
    void SpeedButton15Click(QObject *Sender);
    void Timer1Timer(QObject *Sender);
    void Timer2Timer(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton16Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);

    platform::AnimationFrames frames() const;

private:
    // The bottom bar: leave, save, results and start, in that order.
    void enableBottomBar(bool enabled);
    // A digit of the pad at the end of the answer; a lone "0" gives way.
    void appendDigit(QChar digit);

    std::unique_ptr<Ui::TForm2> ui_;
};

extern TForm2 *Form2;

// The drill's state: one copy for the program, kept when a window closes.
namespace lianxi {

struct State {
    bool Answering = false;
    int RightCount = 0;
    int WrongCount = 0;
    int TotalCount = 0;
    int FrameStep = 0;

    // The question on show.
    int QuestionRange = 0;
    int QuestionKind = 0;
    int FirstOperand = 0;
    int SecondOperand = 0;
    int CurrentAnswer = 0;
    QString OperatorText;

    // The score of the last results shown, in ten-thousandths of a point.
    std::int64_t DrillScore = 0;

    // The record lines this run of the program saved, which its next save to
    // the same file replaces.
    drills::RecordLedger RecordsWritten;
};

extern State state;

} // namespace lianxi
