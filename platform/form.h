#pragma once
// A window of the program: caption, style, centred opening, modal showing.
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

enum class TFormStyle { fsNormal, fsStayOnTop };

// The main window has no owner. Every later window is owned by it: the
// desktop keeps it above its owner, on the owner's task-bar entry, and
// minimises and restores the two together.
class TForm : public QWidget {
public:
    explicit TForm(QWidget *parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    TFormStyle FormStyle() const { return formStyle_; }
    // Changes the stacking of the window on the screen as it is, without
    // building its native window anew.
    void setFormStyle(TFormStyle style);

    int Left() const { return x(); }
    int Top() const { return y(); }
    void setLeft(int left) { move(left, y()); }
    void setTop(int top) { move(x(), top); }
    // A framed window's size with its frame; the window area follows the
    // frame the desktop gives it.
    void setOuterSize(const QSize &outer);

    // Shows the window modally; returns its modal result when it closes.
    int ShowModal();
    bool isShownModal() const { return modalLoop_ != nullptr; }
    int ModalResult() const { return modalResult_; }
    void setModalResult(int result) { modalResult_ = result; }
    void Close() { close(); }
    void setVisible(bool visible) override;

    // Runs the creation handler, as the window factory does.
    void DoCreate();
    // Draws the window once off the screen before its first showing
    // (DrawOffScreen); the window factory does this for a window it builds
    // ahead. A window may show what it is likely to open with meanwhile.
    virtual void DrawAhead();

protected:
    virtual void FormCreate(QObject *Sender) { Q_UNUSED(Sender); }
    // Sets canClose to false to keep the window open.
    virtual void FormCloseQuery(QObject *Sender, bool &canClose)
    {
        Q_UNUSED(Sender);
        Q_UNUSED(canClose);
    }
    // Runs once a close is accepted, however it came: the window's own
    // leave, the desktop's close (Alt+F4) or the loss of its native window.
    virtual void FormClose(QObject *Sender) { Q_UNUSED(Sender); }

    // Runs once, when the window's first frame has been drawn.
    virtual void FirstFrameDrawn() {}
    // Runs when the window moves to a screen of another device pixel ratio,
    // once its cursors are drawn for that ratio.
    virtual void RatioChanged(qreal ratio) { Q_UNUSED(ratio); }

    // Call after the layout is loaded: font sizes in forms are pixel heights,
    // and the tab order is the layout's order.
    void finishLayout();

    bool event(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class OnTopWindowsLowered;
    // Tells the desktop whether the window stays on top: by its style,
    // unless a modal window or message box has it lowered.
    void applyStacking();
    void centre();

    TFormStyle formStyle_ = TFormStyle::fsNormal;
    bool lowered_ = false;
    bool placed_ = false;
    bool awaitingFrame_ = false;
    bool drawn_ = false;
    qreal ratio_ = 0;
    QSize outerSize_;
    int modalResult_ = 0;
    QEventLoop *modalLoop_ = nullptr;
};

// While a modal window or a message box of the program is shown, the
// program's windows that stay on top give up their place on top, so the
// modal one opens above them; they get it back when this ends.
class OnTopWindowsLowered {
public:
    OnTopWindowsLowered();
    ~OnTopWindowsLowered();
    OnTopWindowsLowered(const OnTopWindowsLowered &) = delete;
    OnTopWindowsLowered &operator=(const OnTopWindowsLowered &) = delete;

private:
    QList<QPointer<TForm>> lowered_;
};

// Draws a window once into an image of its screen's kind, without showing
// it: its fonts are loaded, its glyphs go into the glyph caches and its
// pictures are taken from the picture cache, for its first showing.
void DrawOffScreen(QWidget *window);

} // namespace platform
