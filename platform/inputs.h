#pragma once
// Controls the user types into or chooses with: edit boxes, radio groups.
#include "platform/controlbase.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>

class QRadioButton;

namespace platform {

// A group of radio items in one column, spread evenly over its height: a
// frame etched into the group's ground, its caption on the frame's top line
// a little in from the left, the items inside the frame. Tab reaches its
// selected item; the arrow keys then choose the item before or after, round
// from the last to the first, as a click on it does.
class TRadioGroup : public QGroupBox, public Placement<TRadioGroup> {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    QStringList items() const { return items_; }
    void setItems(const QStringList &items);
    // The selected item, -1 for none.
    int itemIndex() const;
    void setItemIndex(int index);
    QString itemText() const;
    QColor color() const { return color_; }
    void setColor(const QColor &color);
    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);
    QRadioButton *button(int index) const;

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveChoice(int from, int step);
    // The height of the caption's line, in the faces its characters need.
    int captionHeight() const;
    void placeButtons();
    void applyColors();

    QStringList items_;
    QList<QRadioButton *> buttons_;
    int itemIndex_ = -1;
    QColor color_;
    QColor fontColor_;
};

// A one-line edit box with a key filter and an exit event. The filter sees
// each typed character, also those an input method commits; the platform's
// own paste commands (the context menu, Shift+Insert) pass it by. Whatever is
// pasted or dropped in is taken up to its first line break or NUL, and the
// text has no length limit. Its border is a flat single line, or none.
class TEdit : public QLineEdit, public Placement<TEdit> {
    Q_OBJECT
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(bool singleBorder READ singleBorder WRITE setSingleBorder)

public:
    explicit TEdit(QWidget *parent = nullptr);

    bool singleBorder() const { return singleBorder_; }
    void setSingleBorder(bool single);
    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);
    QColor color() const { return color_; }
    void setColor(const QColor &color);
    void setCursorIndex(int index);

    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnExit;
    TNotifyEvent OnChange;

public Q_SLOTS:
    // The clipboard's text up to its first line break, in place of
    // QLineEdit's paste, which takes it whole.
    void paste();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void pasteFrom(QClipboard::Mode mode);
    void applyColors();
    QColor fontColor_;
    QColor color_;
    bool singleBorder_ = false;
};

} // namespace platform
