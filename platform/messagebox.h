#pragma once
// The program's message box: a caption, an optional error icon, the text and
// one OK button. A long text wraps, inside long runs without blanks too, and
// scrolls where the box would run off the screen. The box is wide enough for
// its whole caption in the title bar.
#include <QDialog>
#include <QString>
#include <QTextEdit>

class QLabel;

namespace platform {

// The text of a message box: plain, selectable with the mouse, wrapping at
// blanks and anywhere in a run too long for a line. A screen reader reads
// it as a label with the message as it is.
class MessageText : public QTextEdit {
    Q_OBJECT

public:
    explicit MessageText(const QString &text, QWidget *parent = nullptr);

    QString text() const { return text_; }
    // The size the text takes in lines of a width; unbroken without one.
    QSize textSize(int width = -1) const;

private:
    QString text_;
};

class MessageBox : public QDialog {
    Q_OBJECT

public:
    enum Kind { Message, Error };

    // Centred over the owner, if any, which it stays above.
    MessageBox(Kind kind, const QString &caption, const QString &text, QWidget *owner = nullptr);

    QString text() const;
    // Lays the box out for its screen and draws it once into an image, as
    // its showing would, without showing it.
    void drawOffScreen();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The widest box; a longer text wraps.
    static constexpr int MaxWidth = 500;
    // Kept free between the box and the edges of the screen.
    static constexpr int ScreenMargin = 40;

    // Sizes the box for its screen: the text unbroken if it fits, else
    // wrapped within the widest box, and scrolled beyond half the screen.
    void fitToScreen();
    // The width the window manager needs to show the whole title.
    int titleWidth() const;

    QLabel *icon_ = nullptr;
    MessageText *text_;
};

} // namespace platform
