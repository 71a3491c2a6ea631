#include "platform/views.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QApplication>
#include <QCache>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>
#include <QVarLengthArray>
#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Draws cells without the focus frame: the whole row is what is chosen. The
// style draws each cell but its text; where the text goes and how it lies
// are worked out once for a cell's size and text and then drawn from what
// was kept, as a list repaints the same rows over and over.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        cell.state &= ~QStyle::State_HasFocus;
        const QWidget *widget = cell.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        if (cell.text.isEmpty() || (cell.features & QStyleOptionViewItem::WrapText) ||
            cell.text.contains(QChar::LineSeparator)) {
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
            return;
        }
        const Line &line = laidOut(cell, style);
        const QRect textRect = line.textRect.translated(cell.rect.topLeft());
        cell.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

        painter->save();
        painter->setClipRect(cell.rect, Qt::IntersectClip);
        QPalette::ColorGroup group = (cell.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(cell.palette.color(group, (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                        : QPalette::Text));
        const QRect lineRect = QStyle::alignedRect(cell.direction, cell.displayAlignment & Qt::AlignVertical_Mask,
                                                   QSize(textRect.width(), line.height), textRect);
        line.layout.draw(painter, QPointF(textRect.x(), lineRect.y()));
        painter->restore();
    }

private:
    // All that the style places a cell's text by, and the text.
    struct CellKey {
        QSize size;
        int align, direction, elide, features, decorationPosition, decorationAlignment;
        QSize decorationSize;
        QString text;

        bool operator==(const CellKey &) const = default;
        friend size_t qHash(const CellKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.size.width(), key.size.height(), key.align, key.direction, key.elide,
                              key.features, key.decorationPosition, key.decorationAlignment, key.decorationSize.width(),
                              key.decorationSize.height(), key.text);
        }
    };

    struct Line {
        QTextLayout layout;
        int height = 0;
        // Where the text goes, from the cell's top left corner.
        QRect textRect;
    };

    const Line &laidOut(const QStyleOptionViewItem &cell, const QStyle *style) const
    {
        if (cell.font != font_) {
            lines_.clear();
            font_ = cell.font;
        }
        const CellKey key{cell.rect.size(),
                          int(QStyle::visualAlignment(cell.direction, cell.displayAlignment)),
                          int(cell.direction),
                          int(cell.textElideMode),
                          int(cell.features),
                          int(cell.decorationPosition),
                          int(cell.decorationAlignment),
                          cell.decorationSize,
                          cell.text};
        if (const Line *line = lines_.object(key))
            return *line;

        // As the style places a single line: within the text's rect less the
        // focus frame's margin, aligned, elided at the edge.
        const QWidget *widget = cell.widget;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect =
            style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget).adjusted(margin, 0, -margin, 0);
        const int width = textRect.width();
        QTextOption option(Qt::Alignment(key.align));
        option.setWrapMode(QTextOption::ManualWrap);
        option.setTextDirection(cell.direction);
        auto line = std::make_unique<Line>();
        line->textRect = textRect.translated(-cell.rect.topLeft());
        line->layout.setFont(cell.font);
        line->layout.setTextOption(option);
        line->layout.setCacheEnabled(true);
        // Laid out once as it stands; when it overflows, again elided.
        for (const QString &shown : {cell.text, QString()}) {
            line->layout.setText(
                shown.isNull() ? QFontMetrics(cell.font).elidedText(cell.text, cell.textElideMode, width) : shown);
            line->layout.beginLayout();
            QTextLine only = line->layout.createLine();
            only.setLineWidth(width);
            only.setPosition(QPointF(0, 0));
            line->layout.endLayout();
            line->height = qRound(only.height());
            if (only.naturalTextWidth() <= width)
                break;
        }
        const Line *kept = line.get();
        lines_.insert(key, line.release());
        return *kept;
    }

    // The cells of a few screens.
    mutable QCache<CellKey, Line> lines_{512};
    mutable QFont font_;
};

} // namespace

// The rows that a list keeps, told to its view as they are added; within an
// update, told all together when it ends, which fills a long list several
// times faster. The view sees only the rows it was told of.
template <class Base>
class BatchedRows : public Base {
public:
    using Base::Base;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : shown_; }

    void beginUpdate() { ++updates_; }
    void endUpdate()
    {
        if (updates_ > 0 && --updates_ == 0)
            show();
    }

protected:
    // After rows were added to the store.
    void added()
    {
        if (updates_ == 0)
            show();
    }

    // Replaces every row: refill empties the store, and may fill it anew.
    // Within an update the new rows wait for its end.
    template <class Refill>
    void reset(Refill refill)
    {
        this->beginResetModel();
        refill();
        shown_ = updates_ > 0 ? 0 : stored();
        this->endResetModel();
    }

    virtual int stored() const = 0;

private:
    void show()
    {
        const int count = stored();
        if (count <= shown_)
            return;
        this->beginInsertRows({}, shown_, count - 1);
        shown_ = count;
        this->endInsertRows();
    }

    int shown_ = 0;
    int updates_ = 0;
};

// The lines of a list box: first those kept elsewhere, then its own.
class LinesModel : public BatchedRows<QAbstractListModel> {
public:
    using BatchedRows::BatchedRows;

    void add(QString &&line)
    {
        own_.append(std::move(line));
        added();
    }

    void setLines(int count, TLineText &&text)
    {
        reset([&] {
            own_.clear();
            outside_ = text ? std::max(count, 0) : 0;
            text_ = std::move(text);
        });
    }

    void clear()
    {
        reset([this] {
            own_.clear();
            outside_ = 0;
            text_ = nullptr;
        });
    }

    int count() const { return outside_ + int(own_.size()); }
    QString line(int index) const
    {
        if (index >= 0 && index < outside_)
            return text_(index);
        return own_.value(index - outside_);
    }
    QStringList lines() const
    {
        QStringList all;
        all.reserve(count());
        for (int i = 0; i < outside_; ++i)
            all.append(text_(i));
        all.append(own_);
        return all;
    }

    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height)
    {
        // A reset makes the view measure its rows anew.
        beginResetModel();
        itemHeight_ = height;
        endResetModel();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return line(index.row());
        case Qt::SizeHintRole:
            return itemHeight_ > 0 ? QVariant(QSize(-1, itemHeight_)) : QVariant();
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

protected:
    int stored() const override { return count(); }

private:
    int outside_ = 0;
    TLineText text_;
    QStringList own_;
    int itemHeight_ = 0;
};

// The rows of a list view under the column captions: first those kept
// elsewhere, then its own, kept column by column.
class RowsModel : public BatchedRows<QAbstractTableModel> {
public:
    using BatchedRows::BatchedRows;

    void setRows(int count, TCellText &&text)
    {
        reset([&] {
            clearOwn();
            outside_ = text ? std::max(count, 0) : 0;
            text_ = std::move(text);
        });
    }

    void add(QString &&caption, const QStringList &subItems)
    {
        for (qsizetype column = 1; column < cells_.size(); ++column) {
            if (column <= subItems.size())
                cells_[column].append(subItems.at(column - 1));
            else
                cells_[column].append(QString());
        }
        if (!cells_.isEmpty())
            cells_.first().append(std::move(caption));
        ++rows_;
        added();
    }

    void clear()
    {
        reset([this] {
            clearOwn();
            outside_ = 0;
            text_ = nullptr;
        });
    }

    int count() const { return outside_ + rows_; }
    QString text(int row, int column) const
    {
        if (column < 0 || column >= cells_.size())
            return {};
        if (row >= 0 && row < outside_)
            return text_(row, column);
        return cells_.at(column).value(row - outside_);
    }

    const QStringList &captions() const { return captions_; }
    void setCaptions(const QStringList &captions)
    {
        beginResetModel();
        captions_ = captions;
        cells_.resize(captions.size());
        for (QStringList &column : cells_)
            column.resize(rows_);
        endResetModel();
    }

    const QStringList &alignmentNames() const { return alignmentNames_; }
    void setAlignmentNames(const QStringList &names)
    {
        alignmentNames_ = names;
        alignments_.clear();
        const QMetaEnum flags = QMetaEnum::fromType<Qt::Alignment>();
        for (const QString &name : names) {
            const int value = flags.keysToValue(name.toLatin1().constData());
            alignments_.append(value < 0 ? Qt::AlignLeft : Qt::Alignment(value) & Qt::AlignHorizontal_Mask);
        }
        if (columnCount() > 0) {
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
            if (rowCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::TextAlignmentRole});
        }
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(captions_.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return text(index.row(), index.column());
        case Qt::TextAlignmentRole:
            // The first column is always left-aligned; the others follow their header.
            return int(Qt::AlignVCenter | (index.column() == 0 ? Qt::AlignLeft : alignment(index.column())));
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return captions_.at(section);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignVCenter | alignment(section));
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

protected:
    int stored() const override { return count(); }

private:
    Qt::Alignment alignment(int column) const { return alignments_.value(column, Qt::AlignLeft); }
    void clearOwn()
    {
        for (QStringList &column : cells_)
            column.clear();
        rows_ = 0;
    }

    QStringList captions_;
    QStringList alignmentNames_;
    QList<Qt::Alignment> alignments_;
    int outside_ = 0;
    TCellText text_;
    // The rows of its own.
    QList<QStringList> cells_;
    int rows_ = 0;
};

// ---- TListBox -------------------------------------------------------------

TListBox::TListBox(QWidget *parent) : QListView(parent), lines_(new LinesModel(this))
{
    setModel(lines_);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A line longer than the box is cut at its edge, and the box does not
    // scroll sideways.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TListBox::~TListBox() = default;

void TListBox::setFontColor(const QColor &color)
{
    fontColor_ = color;
    SetTextColor(this, color);
}

int TListBox::itemHeight() const
{
    return lines_->itemHeight();
}

void TListBox::setItemHeight(int height)
{
    lines_->setItemHeight(height);
}

void TListBox::Add(QString line)
{
    lines_->add(std::move(line));
}

void TListBox::SetLines(int count, TLineText text)
{
    lines_->setLines(count, std::move(text));
}

int TListBox::Count() const
{
    return lines_->count();
}

QString TListBox::Line(int index) const
{
    return lines_->line(index);
}

QStringList TListBox::Lines() const
{
    return lines_->lines();
}

void TListBox::Clear()
{
    lines_->clear();
}

void TListBox::BeginUpdate()
{
    lines_->beginUpdate();
}

void TListBox::EndUpdate()
{
    lines_->endUpdate();
}

// ---- TListView ------------------------------------------------------------

TListView::TListView(QWidget *parent) : QTableView(parent), rows_(new RowsModel(this))
{
    setModel(rows_);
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
    // Every row is as high as the font wants: one size for all.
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

TListView::~TListView() = default;

void TListView::setFontColor(const QColor &color)
{
    fontColor_ = color;
    SetTextColor(this, color);
    SetTextColor(horizontalHeader(), color);
}

QStringList TListView::columns() const
{
    return rows_->captions();
}

void TListView::setColumns(const QStringList &captions)
{
    rows_->setCaptions(captions);
}

QStringList TListView::columnAlignments() const
{
    return rows_->alignmentNames();
}

void TListView::setColumnAlignments(const QStringList &alignments)
{
    rows_->setAlignmentNames(alignments);
}

void TListView::Add(QString caption, const QStringList &subItems)
{
    rows_->add(std::move(caption), subItems);
}

void TListView::SetRows(int count, TCellText text)
{
    rows_->setRows(count, std::move(text));
}

void TListView::Clear()
{
    rows_->clear();
}

int TListView::Count() const
{
    return rows_->count();
}

QString TListView::Text(int row, int column) const
{
    return rows_->text(row, column);
}

int TListView::ItemIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TListView::BeginUpdate()
{
    rows_->beginUpdate();
}

void TListView::EndUpdate()
{
    rows_->endUpdate();
}

void TListView::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    const bool onRow = indexAt(event->position().toPoint()).isValid();
    if (!onRow)
        clearSelection();
    pressed_ = event->button() == Qt::LeftButton;
}

void TListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    const bool click = pressed_ && event->button() == Qt::LeftButton;
    pressed_ = false;
    if (click)
        Fire(OnClick, this);
}

void TListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Nothing is edited: a double click selects as a press does, and its
    // release is no second click.
    QTableView::mouseDoubleClickEvent(event);
    pressed_ = false;
    if (event->button() == Qt::LeftButton)
        Fire(OnDblClick, this);
}

namespace {

// Holds back the repaints that widgets ask for meanwhile: while it lasts,
// they count as widgets whose updates are off (QWidget::update() then does
// nothing), without the full repaint that turning updates on again asks for.
// It lasts only around a Qt handler that repaints for nothing.
class RepaintsHeld {
public:
    explicit RepaintsHeld(std::initializer_list<QWidget *> widgets)
    {
        for (QWidget *widget : widgets) {
            held_.append({widget, widget->testAttribute(Qt::WA_UpdatesDisabled)});
            widget->setAttribute(Qt::WA_UpdatesDisabled, true);
        }
    }
    ~RepaintsHeld()
    {
        for (const auto &[widget, disabled] : held_)
            widget->setAttribute(Qt::WA_UpdatesDisabled, disabled);
    }
    RepaintsHeld(const RepaintsHeld &) = delete;
    RepaintsHeld &operator=(const RepaintsHeld &) = delete;

private:
    QVarLengthArray<std::pair<QWidget *, bool>, 4> held_;
};

} // namespace

// The focus shows nowhere in the list: the cells draw no focus frame and
// the frame stays as it is. Taking or losing it repaints nothing, which
// spares a window that opens with the focus on its list a second drawing;
// so does the window's activation while the palette is the same in an
// active and in an inactive window.
void TListView::focusInEvent(QFocusEvent *event)
{
    const RepaintsHeld held{this, viewport()};
    QTableView::focusInEvent(event);
}

void TListView::focusOutEvent(QFocusEvent *event)
{
    const RepaintsHeld held{this, viewport()};
    QTableView::focusOutEvent(event);
}

bool TListView::event(QEvent *event)
{
    QHeaderView *header = horizontalHeader();
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) &&
        palette().isEqual(QPalette::Active, QPalette::Inactive) &&
        header->palette().isEqual(QPalette::Active, QPalette::Inactive)) {
        const RepaintsHeld held{this, viewport(), header, header->viewport()};
        return QTableView::event(event);
    }
    return QTableView::event(event);
}

void TListView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowHeight();
}

void TListView::fitRowHeight()
{
    // Rows never get sizes of their own, so the default is every row's.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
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

void TMemo::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    DropRefusedShortcuts(menu, this, OnKeyPress);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace platform
