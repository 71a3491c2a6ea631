#pragma once
// A window of the program: caption, style, centred opening, modal showing.
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace platform {

enum class TFormStyle { fsNormal, fsStayOnTop };

class TForm : public QWidget {
public:
    explicit TForm(QWidget *parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    TFormStyle FormStyle() const { return formStyle_; }
    void setFormStyle(TFormStyle style);

    int Left() const { return x(); }
    int Top() const { return y(); }
    void setLeft(int left) { move(left, y()); }
    void setTop(int top) { move(x(), top); }

    // Shows the window modally; returns its modal result when it closes.
    int ShowModal();
    bool isShownModal() const { return modalLoop_ != nullptr; }
    int ModalResult() const { return modalResult_; }
    void setModalResult(int result) { modalResult_ = result; }
    void Close() { close(); }

    // Runs the creation handler, as the window factory does.
    void DoCreate();

protected:
    virtual void FormCreate(QObject *Sender) { Q_UNUSED(Sender); }
    // Sets canClose to false to keep the window open.
    virtual void FormCloseQuery(QObject *Sender, bool &canClose)
    {
        Q_UNUSED(Sender);
        Q_UNUSED(canClose);
    }

    // Call after the layout is loaded: font sizes in forms are pixel heights.
    void finishLayout();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    bool placed_ = false;
    int modalResult_ = 0;
    QEventLoop *modalLoop_ = nullptr;
};

} // namespace platform
