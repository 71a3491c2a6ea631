/*
 * Runs the main menu window. The constructor connects each button, picture and the timer to a
 * member handler, and FormCreate then records the drag area's size and sets cursors. Once the
 * first frame is drawn, the activity windows' pictures are rendered and those windows are
 * prepared, along with the sounds, the message and the icon. Buttons 2 to 5 each play a sound and
 * open their window modally through ShowActivity. Dragging Image2 moves the frameless window, and
 * the timer steps the six dog frames.
 */
#include "app/belvani.h"

#include "drills/lianxi.h"
#include "exam/kaochang.h"
#include "platform/cursors.h"
#include "tips/jiqiao.h"
#include "ui_belvani.h"

using namespace platform;

// Set when main calls CreateForm. The destructor clears it only when it still points to this
// window.
TForm1 *Form1 = nullptr;

namespace {

// Prepared ahead of time in FirstFrameDrawn and shown again on each competition click.
const QString CompetitionMessage = QStringLiteral("你有十分钟时间竞赛！");

} // namespace

TForm1::TForm1(QWidget *parent) : TForm(parent), ui_(std::make_unique<Ui::TForm1>())
{
    ui_->setupUi(this);
    finishLayout();
    // The window has no title bar, so it is moved by the Image2 drag handlers below.
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(792, 545);

    Timer1 = new TTimer(this, 60, true);
    Timer1->OnTimer = [this](QObject *s) { Timer1Timer(s); };
    ui_->SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    ui_->SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    ui_->SpeedButton3->OnClick = [this](QObject *s) { SpeedButton3Click(s); };
    ui_->SpeedButton4->OnClick = [this](QObject *s) { SpeedButton4Click(s); };
    ui_->SpeedButton5->OnClick = [this](QObject *s) { SpeedButton5Click(s); };
    ui_->SpeedButton6->OnClick = [this](QObject *s) { SpeedButton6Click(s); };
    ui_->SpeedButton7->OnClick = [this](QObject *s) { SpeedButton7Click(s); };
    ui_->Image1->OnMouseDown = [this](QObject *s, TMouseButton b, TShiftState sh, int x, int y) {
        Image1MouseDown(s, b, sh, x, y);
    };
    ui_->Image2->OnMouseDown = [this](QObject *s, TMouseButton b, TShiftState sh, int x, int y) {
        Image2MouseDown(s, b, sh, x, y);
    };
    ui_->Image2->OnMouseMove = [this](QObject *s, TShiftState sh, int x, int y) { Image2MouseMove(s, sh, x, y); };
    ui_->Image2->OnMouseUp = [this](QObject *s, TMouseButton b, TShiftState sh, int x, int y) {
        Image2MouseUp(s, b, sh, x, y);
    };
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

AnimationFrames TForm1::frames() const
{
    // Both the timer and Image1MouseDown use this list, so a frame added here is animated and
    // moved alike.
    return {ui_->Image3, ui_->Image4, ui_->Image5, ui_->Image6, ui_->Image7, ui_->Image8};
}

void TForm1::FormCreate(QObject *)
{
    FrameStep = 0;
    OnTop = false;
    // Captured once. Image2MouseMove subtracts half of each size, so the pointer stays at the
    // area's middle.
    DragAreaHeight = ui_->Image2->height();
    DragAreaWidth = ui_->Image2->width();
    // Cursor index 1 is taken by buttons 1 to 5; buttons 6 and 7 keep the default cursor.
    SetTableCursor(1, QStringLiteral("ZUK"));
    for (TSpeedButton *button :
         {ui_->SpeedButton1, ui_->SpeedButton2, ui_->SpeedButton3, ui_->SpeedButton4, ui_->SpeedButton5})
        button->setCursorIndex(1);
}

namespace {

// The pictures of the windows that the crowns open.
QList<PictureUse> ActivityPictures()
{
    return TForm2::Pictures() + TForm4::Pictures() + TForm3::Pictures();
}

} // namespace

void TForm1::FirstFrameDrawn()
{
    // The windows are built once their pictures are ready, so that building
    // them never waits for a picture.
    PreparePictures(ActivityPictures(), PictureRatio(this), [] {
        Application->PrepareForm<TForm2>();
        Application->PrepareForm<TForm4>();
        Application->PrepareForm<TForm3>();
    });
    PrepareProgramSounds(QStringLiteral("Sound"));
    PrepareMessage(CompetitionMessage);
    SetProgramIcon(QStringLiteral(":/pictures/icon.svg"));
}

void TForm1::RatioChanged(qreal ratio)
{
    // Unlike FirstFrameDrawn, this includes the menu's own pictures and prepares no windows
    // afterwards.
    PreparePictures(Pictures() + ActivityPictures(), ratio);
}

// Leave.
void TForm1::SpeedButton1Click(QObject *)
{
    Application->Terminate();
}

namespace {

// Shows a new window of an activity modally and releases it when it closes;
// `prepare` runs between its creation and its showing.
template <class T>
void ShowActivity(T *&form, const std::function<void()> &prepare = {})
{
    Application->CreateForm(form);
    if (prepare)
        prepare();
    form->ShowModal();
    // Runs after ShowModal returns. The global pointer is nulled before the delete, so it never
    // refers to a deleted window.
    delete std::exchange(form, nullptr);
}

// The drill window in one of its two modes.
void ShowDrill(const QString &modeTitle, const QString &restartCaption)
{
    // The lambda captures by reference, which is fine because it runs before ShowActivity returns.
    ShowActivity(Form2, [&] { Form2->SetMode(modeTitle, restartCaption); });
}

} // namespace

// Practice.
void TForm1::SpeedButton2Click(QObject *)
{
    PlayProgramSound(QStringLiteral("Sound\\tishi.WAV"));
    ShowDrill(drills::PracticeTitle, QStringLiteral("重新练习"));
}

// Competition.
void TForm1::SpeedButton3Click(QObject *)
{
    PlayProgramSound(QStringLiteral("Sound\\jingsai.wav"));
    ShowMessage(CompetitionMessage);
    ShowDrill(drills::CompetitionTitle, QStringLiteral("重新竞技"));
}

// Exam hall.
void TForm1::SpeedButton4Click(QObject *)
{
    PlayProgramSound(QStringLiteral("Sound\\tishi.WAV"));
    ShowActivity(Form4);
}

// Tips bag.
void TForm1::SpeedButton5Click(QObject *)
{
    PlayProgramSound(QStringLiteral("Sound\\tishi.WAV"));
    ShowActivity(Form3);
}

// Stay on top, or back to normal stacking.
void TForm1::SpeedButton6Click(QObject *)
{
    // OnTop starts false in FormCreate, and each click flips it.
    OnTop = !OnTop;
    Form1->setFormStyle(OnTop ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal);
}

// Minimise the whole application.
void TForm1::SpeedButton7Click(QObject *)
{
    Application->Minimize();
}

void TForm1::Image2MouseDown(QObject *, TMouseButton Button, TShiftState, int, int)
{
    // Only the left button starts a drag, but a release of any button ends it.
    if (Button == TMouseButton::mbLeft)
        Dragging = true;
}

// The middle of the drag area follows the pointer.
void TForm1::Image2MouseMove(QObject *, TShiftState, int X, int Y)
{
    if (!Dragging)
        return;
    // Example: for an area 100 high with the pointer at Y=80, the window moves down 30, which puts
    // the pointer back at the middle (Y=50).
    setTop(Top() + Y - DragAreaHeight / 2);
    setLeft(Left() + X - DragAreaWidth / 2);
}

void TForm1::Image2MouseUp(QObject *, TMouseButton, TShiftState, int, int)
{
    Dragging = false;
}

void TForm1::Timer1Timer(QObject *)
{
    // FrameStep keeps the position between ticks and is reset to 0 in FormCreate.
    FrameCycleStep(frames(), FrameStep);
}

// The running dog jumps to the pressed point.
void TForm1::Image1MouseDown(QObject *, TMouseButton, TShiftState, int X, int Y)
{
    for (QWidget *frame : frames()) {
        // Every frame is moved, so whichever one is showing lands at the point. The two moves
        // together leave each frame at (X, Y).
        frame->move(frame->x(), Y);
        frame->move(X, frame->y());
    }
}
