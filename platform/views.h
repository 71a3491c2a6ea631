#pragma once
// Lists and texts: the list box, the list view (rows under a header of
// columns) and the multi-line memo.
#include "platform/controlbase.h"

#include <QColor>
#include <QListView>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <functional>

namespace platform {

class LinesModel;
class RowsModel;

// The text of line index of a list box, where the list box does not keep it.
using TLineText = std::function<QString(int index)>;
// The text of a cell of a list view, where the view does not keep it; column
// 0 holds the row's caption.
using TCellText = std::function<QString(int row, int column)>;

// A list of text lines. Lines added between BeginUpdate and EndUpdate reach
// the screen in one step. A line too long for the box is cut at its edge.
class TListBox : public QListView, public Placement<TListBox> {
    Q_OBJECT
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit TListBox(QWidget *parent = nullptr);
    ~TListBox() override;

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);
    // The height of every line; 0 fits it to the font.
    int itemHeight() const;
    void setItemHeight(int height);

    void Add(QString line);
    // Shows count lines that are kept elsewhere, in place of all lines it
    // had: it asks text for a line whenever it needs one, and keeps none.
    // Lines added after them are its own.
    void SetLines(int count, TLineText text);
    int Count() const;
    // The line, or an empty text outside the list.
    QString Line(int index) const;
    QStringList Lines() const;
    void Clear();
    // Pairs may nest; the outermost EndUpdate shows what was added.
    void BeginUpdate();
    void EndUpdate();

private:
    LinesModel *lines_;
    QColor fontColor_;
};

// A list view in report style: a header of columns, grid lines, one whole
// row selected at a time, texts that cannot be edited. The form names the
// columns and their alignments ("AlignLeft", "AlignHCenter", "AlignRight");
// the first column's cells are left-aligned whatever its header says, and
// the last column takes the rest of the width. A click below the last row
// selects nothing. Rows added between BeginUpdate and EndUpdate reach the
// screen in one step.
class TListView : public QTableView, public Placement<TListView> {
    Q_OBJECT
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QStringList columns READ columns WRITE setColumns)
    Q_PROPERTY(QStringList columnAlignments READ columnAlignments WRITE setColumnAlignments)

public:
    explicit TListView(QWidget *parent = nullptr);
    ~TListView() override;

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);
    // The column captions, from the first column on.
    QStringList columns() const;
    void setColumns(const QStringList &captions);
    QStringList columnAlignments() const;
    void setColumnAlignments(const QStringList &alignments);

    // Adds a row at the end: the caption in the first column, the sub-items
    // in the columns after it.
    void Add(QString caption, const QStringList &subItems = {});
    // Shows count rows that are kept elsewhere, in place of all rows it had:
    // it asks text for a cell whenever it needs one, and keeps none. Rows
    // added after them are its own.
    void SetRows(int count, TCellText text);
    void Clear();
    int Count() const;
    // The row's text in a column (0 is the caption).
    QString Text(int row, int column = 0) const;
    // The selected row, or -1 when none is selected.
    int ItemIndex() const;
    // Pairs may nest; the outermost EndUpdate shows what was added.
    void BeginUpdate();
    void EndUpdate();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitRowHeight();

    RowsModel *rows_;
    QColor fontColor_;
    bool pressed_ = false;
};

// Multi-line plain text, read-only or editable, wrapped at the edge, with a
// key filter that sees each typed character as TEdit's does. Its menu shows
// no shortcut the filter refuses; the text has no length limit.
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
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applyColors();

    QColor fontColor_;
    QColor color_;
};

} // namespace platform
