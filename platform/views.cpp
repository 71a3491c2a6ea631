#include "platform/views.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <algorithm>

namespace platform {

namespace {

// Draws cells without the focus frame: the whole row is what is chosen.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        cell.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, cell, index);
    }
};

} // namespace

// ---- TListBox -------------------------------------------------------------

TListBox::TListBox(QWidget *parent) : QListWidget(parent)
{}

void TListBox::setFontColor(const QColor &color)
{
    fontColor_ = color;
    SetTextColor(this, color);
}

void TListBox::setItemHeight(int height)
{
    itemHeight_ = height;
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(QSize(-1, height));
}

void TListBox::Add(const QString &line)
{
    auto *entry = new QListWidgetItem(line, this);
    if (itemHeight_ > 0)
        entry->setSizeHint(QSize(-1, itemHeight_));
}

QString TListBox::Line(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry ? entry->text() : QString();
}

QStringList TListBox::Lines() const
{
    QStringList lines;
    lines.reserve(count());
    for (int i = 0; i < count(); ++i)
        lines.append(item(i)->text());
    return lines;
}

// ---- TListView ------------------------------------------------------------

TListView::TListView(QWidget *parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setItemDelegate(new RowDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);

    QHeaderView *header = horizontalHeader();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(true);
    header->setSortIndicatorShown(false);
    fitRowHeight();
}

void TListView::setFontColor(const QColor &color)
{
    fontColor_ = color;
    SetTextColor(this, color);
    SetTextColor(horizontalHeader(), color);
}

void TListView::Add(const QString &caption, const QStringList &subItems)
{
    const int row = rowCount();
    insertRow(row);
    const int columns = std::min(columnCount(), static_cast<int>(subItems.size()) + 1);
    for (int column = 0; column < columns; ++column) {
        auto *cell = new QTableWidgetItem(column == 0 ? caption : subItems.at(column - 1));
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The first column is always left-aligned; the others follow their header.
        Qt::Alignment align = Qt::AlignLeft;
        if (column > 0) {
            if (const QTableWidgetItem *head = horizontalHeaderItem(column))
                align = Qt::Alignment(head->textAlignment()) & Qt::AlignHorizontal_Mask;
        }
        cell->setTextAlignment(align | Qt::AlignVCenter);
        setItem(row, column, cell);
    }
}

void TListView::Clear()
{
    clearContents();
    setRowCount(0);
}

QString TListView::Text(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

int TListView::ItemIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TListView::mousePressEvent(QMouseEvent *event)
{
    QTableWidget::mousePressEvent(event);
    const bool onRow = indexAt(event->position().toPoint()).isValid();
    if (!onRow)
        clearSelection();
    pressed_ = event->button() == Qt::LeftButton;
}

void TListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableWidget::mouseReleaseEvent(event);
    const bool click = pressed_ && event->button() == Qt::LeftButton;
    pressed_ = false;
    if (click)
        Fire(OnClick, this);
}

void TListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Nothing is edited: a double click selects as a press does, and its
    // release is no second click.
    QTableWidget::mouseDoubleClickEvent(event);
    pressed_ = false;
    if (event->button() == Qt::LeftButton)
        Fire(OnDblClick, this);
}

void TListView::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowHeight();
}

void TListView::fitRowHeight()
{
    const int height = fontMetrics().height() + 4;
    verticalHeader()->setDefaultSectionSize(height);
    for (int row = 0; row < rowCount(); ++row)
        setRowHeight(row, height);
}

// ---- TMemo ----------------------------------------------------------------

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

void TMemo::setFontColor(const QColor &color)
{
    fontColor_ = color;
    applyColors();
}

void TMemo::setColor(const QColor &color)
{
    color_ = color;
    applyColors();
}

void TMemo::applyColors()
{
    SetEditColors(this, fontColor_, color_);
}

QStringList TMemo::Lines() const
{
    const QString all = toPlainText();
    return all.isEmpty() ? QStringList() : all.split(QLatin1Char('\n'));
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    if (const auto typed = FilterKeyPress(this, event, OnKeyPress)) {
        if (!typed->isEmpty() && !isReadOnly())
            insertPlainText(*typed);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace platform
