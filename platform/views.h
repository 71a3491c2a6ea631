#pragma once
// Lists and texts: the list box, the list view (rows under a header of
// columns) and the multi-line memo.
#include "platform/controlbase.h"

#include <QColor>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTableWidget>

namespace platform {

// A list of text lines.
class TListBox : public QListWidget, public Placement<TListBox> {
    Q_OBJECT
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit TListBox(QWidget *parent = nullptr);

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height);

    void Add(const QString &line);
    int Count() const { return count(); }
    QString Line(int index) const;
    QStringList Lines() const;
    void Clear() { clear(); }

private:
    QColor fontColor_;
    int itemHeight_ = 0;
};

// A list view in report style: a header of columns, grid lines, one whole
// row selected at a time, texts that cannot be edited. The columns come
// from the form (header items with their alignment; the last column takes
// the rest of the width). A click below the last row selects nothing.
class TListView : public QTableWidget, public Placement<TListView> {
    Q_OBJECT
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TListView(QWidget *parent = nullptr);

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);

    // Adds a row at the end: the caption in the first column, the sub-items
    // in the columns after it.
    void Add(const QString &caption, const QStringList &subItems = {});
    void Clear();
    int Count() const { return rowCount(); }
    // The row's text in a column (0 is the caption).
    QString Text(int row, int column = 0) const;
    // The selected row, or -1 when none is selected.
    int ItemIndex() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitRowHeight();

    QColor fontColor_;
    bool pressed_ = false;
};

// Multi-line plain text, read-only or editable, wrapped at the edge, with a
// key filter that sees each typed character as TEdit's does.
class TMemo : public QPlainTextEdit, public Placement<TMemo> {
    Q_OBJECT
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit TMemo(QWidget *parent = nullptr);

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);
    QColor color() const { return color_; }
    void setColor(const QColor &color);

    // The whole text; lines are separated by "\n".
    QString text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }
    void Clear() { clear(); }
    QStringList Lines() const;

    TKeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyColors();

    QColor fontColor_;
    QColor color_;
};

} // namespace platform
