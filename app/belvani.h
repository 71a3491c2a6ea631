#pragma once
// The main window: the picture menu with its four activities.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/framecycle.h"

#include <memory>

namespace Ui {
class TForm1;
}

class TForm1 : public platform::TForm {
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    Ui::TForm1 *ui() const { return ui_.get(); }
    // The pictures the window draws, to be rendered ahead of its opening.
    static QList<platform::PictureUse> Pictures();
    platform::TTimer *Timer1 = nullptr;

    int FrameStep = 0;
    bool OnTop = false;
    bool Dragging = false;
    int DragAreaHeight = 0;
    int DragAreaWidth = 0;

    void FormCreate(QObject *Sender) override;
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void SpeedButton5Click(QObject *Sender);
    void SpeedButton6Click(QObject *Sender);
    void SpeedButton7Click(QObject *Sender);
    void Image2MouseDown(QObject *Sender, platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y);
    void Image2MouseMove(QObject *Sender, platform::TShiftState Shift, int X, int Y);
    void Image2MouseUp(QObject *Sender, platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y);
    void Timer1Timer(QObject *Sender);
    void Image1MouseDown(QObject *Sender, platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y);

    platform::AnimationFrames frames() const;

protected:
    // What the crowns open is made ready once the menu is on the screen, so
    // that no click waits for it: the windows' pictures, the windows
    // themselves, the sounds and the window icon.
    void FirstFrameDrawn() override;
    void RatioChanged(qreal ratio) override;

private:
    std::unique_ptr<Ui::TForm1> ui_;
};

extern TForm1 *Form1;
