/*
 * Implements the program's components on Qt widgets: flat buttons, pictures, labels, bevelled
 * panels, shapes, radio groups, edit boxes, list boxes and timers. Each class keeps its properties
 * in fields, most setters call update() so paintEvent redraws from them, and Qt's mouse, key,
 * focus and timer events are turned into Fire calls on the OnClick, OnMouseDown, OnKeyPress and
 * similar handlers. Pictures go through shared helpers: PictureSize remembers natural sizes,
 * PreloadPicture decodes a raster file on another thread, and PicturePixmap renders or scales a
 * picture once per size into QPixmapCache.
 */
#include "platform/controls.h"

#include "platform/cursors.h"

#include <QEnterEvent>
#include <QFile>
#include <QFocusEvent>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QRadioButton>
#include <QStyleOption>
#include <QSvgRenderer>
#include <future>
#include <map>

namespace platform {

namespace {

TMouseButton buttonOf(Qt::MouseButton button)
{
    // Any button other than right or middle, such as Qt::BackButton or no button at all, counts as
    // the left one.
    switch (button) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

TShiftState shiftOf(const QMouseEvent *event)
{
    return {event->modifiers(), event->buttons()};
}

// Bevel of the given width: light top and left, dark bottom and right.
void drawBevel(QPainter &painter, QRect &rect, TPanel::Bevel bevel, int width)
{
    // A missing bevel or a width of zero or less draws nothing and leaves the rectangle as it was.
    if (bevel == TPanel::None || width <= 0)
        return;
    const QColor light(255, 255, 255);
    const QColor dark(128, 128, 128);
    const QColor &topLeft = bevel == TPanel::Raised ? light : dark;
    const QColor &bottomRight = bevel == TPanel::Raised ? dark : light;
    // Each ring moves every side in by one pixel, so a width of 2 leaves the rectangle 2 pixels
    // smaller on each side. The bottom and right lines are drawn last, so at the top-right and
    // bottom-left corners the dark colour of a raised bevel wins.
    for (int i = 0; i < width; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
        rect.adjust(1, 1, -1, -1);
    }
}

} // namespace

// All three roles are set because labels read WindowText, buttons read ButtonText and lists read
// Text.
void SetTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void SetEditColors(QWidget *widget, const QColor &text, const QColor &ground)
{
    // An invalid (default) colour leaves that role as the palette already has it.
    QPalette palette = widget->palette();
    if (text.isValid())
        palette.setColor(QPalette::Text, text);
    if (ground.isValid())
        palette.setColor(QPalette::Base, ground);
    widget->setPalette(palette);
}

void BringToFront(QWidget *control)
{
    // Qt's raise() moves a control past the form's timers too, so it would
    // restack, and repaint, one that is already on top of the other controls.
    const QWidget *parent = control->parentWidget();
    if (parent) {
        const QObjectList &siblings = parent->children();
        // Walks the children from the end, skipping objects that are not widgets. The first widget
        // met is the topmost one, and raise() is skipped only when that widget is this control.
        for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
            if ((*it)->isWidgetType()) {
                if (*it == control)
                    return;
                break;
            }
        }
    }
    control->raise();
}

QChar KeyPressChar(const QKeyEvent *event)
{
    // These three keys give fixed control characters, whatever text the event carries.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        break;
    }
    const QString text = event->text();
    // Any other key gives the first character of its text. A key with no text (arrows, function
    // keys) gives a null character, which FilterKeyPress lets through.
    return text.isEmpty() ? QChar() : text.front();
}

std::optional<QString> FilterKeyPress(QObject *sender, const QKeyEvent *event, const TKeyPressEvent &filter)
{
    // A result of nullopt means the caller handles the key as usual. For example, a filter that
    // turns 'a' into 'A' gives "A", and one that sets the key to null gives an empty string,
    // meaning swallow it.
    QChar key = KeyPressChar(event);
    if (key.isNull() || !filter)
        return std::nullopt;
    const QChar typed = key;
    Fire(filter, sender, key);
    if (key == typed)
        return std::nullopt;
    return key.isNull() ? QString() : QString(key);
}

// ---- pictures -------------------------------------------------------------

QSize PictureSize(const QString &path)
{
    // Sizes are cached by path for the life of the program, so each path's size is read from the
    // file once. For a raster file the whole pixmap is loaded just to measure it.
    static QHash<QString, QSize> sizes;
    const auto known = sizes.constFind(path);
    if (known != sizes.constEnd())
        return *known;
    QSize size;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        size = QSvgRenderer(path).defaultSize();
    else
        size = QPixmap(path).size();
    sizes.insert(path, size);
    return size;
}

namespace {

std::map<QString, std::future<QImage>> &preloads()
{
    // Decodes still pending, keyed by path. PicturePixmap removes an entry when it takes the
    // image.
    static std::map<QString, std::future<QImage>> pending;
    return pending;
}

} // namespace

void PreloadPicture(const QString &path)
{
    // std::launch::async starts the decode on another thread at once. If the path is already
    // pending, emplace keeps the first decode.
    preloads().emplace(path, std::async(std::launch::async, [path] { return QImage(path); }));
}

QPixmap PicturePixmap(const QString &path, const QSize &size)
{
    // The key holds the path and the size, for example "a.png@32x32", so one picture drawn at two
    // sizes is cached twice.
    const QString key = QStringLiteral("%1@%2x%3").arg(path).arg(size.width()).arg(size.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        // An invalid SVG gives a null pixmap without caching anything, so every call tries the
        // file again.
        if (!renderer.isValid())
            return {};
        pixmap = QPixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The SVG fills the whole transparent pixmap, so it is stretched to the asked size.
        renderer.render(&painter);
    } else {
        auto preloaded = preloads().find(path);
        if (preloaded != preloads().end()) {
            // get() blocks until the background decode has finished. The entry is then erased, so
            // a later cache miss reads the file again.
            pixmap = QPixmap::fromImage(preloaded->second.get());
            preloads().erase(preloaded);
        } else {
            pixmap = QPixmap(path);
        }
        // Scaled to exactly the asked size, with the aspect ratio ignored.
        if (pixmap.size() != size)
            pixmap = pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// ---- TSpeedButton ---------------------------------------------------------

TSpeedButton::TSpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Qt's hover handling is off. The frame follows hot_, which the enter and leave events set
    // instead.
    setAttribute(Qt::WA_Hover, false);
    // QAbstractButton emits clicked only for a press and release inside the button; that signal is
    // forwarded to OnClick.
    connect(this, &QAbstractButton::clicked, this, [this] { Fire(OnClick, this); });
}

void TSpeedButton::setFontColor(const QColor &color)
{
    fontColor_ = color;
    // ButtonText, set here, is the pen paintEvent uses for an enabled caption.
    SetTextColor(this, color);
    update();
}

void TSpeedButton::setCursorIndex(int index)
{
    SetControlCursor(this, index);
}

QSize TSpeedButton::sizeHint() const
{
    // The same fixed size is returned whatever the caption or glyph.
    return {75, 25};
}

void TSpeedButton::enterEvent(QEnterEvent *event)
{
    hot_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TSpeedButton::leaveEvent(QEvent *event)
{
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TSpeedButton::changeEvent(QEvent *event)
{
    // The frame and the greyed caption both depend on isEnabled, so they are repainted when it
    // changes.
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void TSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect area = rect();
    const bool down = isDown();
    // The frame shows only while enabled, raised under the pointer and lowered while pressed. It
    // is drawn on a copy, so glyph and caption are still placed against the full rectangle.
    if (isEnabled() && (hot_ || down)) {
        QRect frame = area;
        drawBevel(painter, frame, down ? TPanel::Lowered : TPanel::Raised, 1);
    }
    const QString caption = text();
    const bool hasGlyph = !icon().isNull();
    if (caption.isEmpty() && !hasGlyph)
        return;

    const QSize glyphSize = hasGlyph ? iconSize() : QSize();
    const QFontMetrics metrics(font());
    const int textWidth = caption.isEmpty() ? 0 : metrics.horizontalAdvance(caption);
    const int spacing = hasGlyph && !caption.isEmpty() ? 4 : 0;
    const int total = glyphSize.width() + spacing + textWidth;
    // Glyph, spacing and caption are centred as a block. For example, on a 75-pixel-wide button
    // with a 16-pixel glyph and a 30-pixel caption, total is 50, the glyph starts at 12 and the
    // text at 32. Content wider than the button gives a negative left, and the painter clips it.
    int left = (area.width() - total) / 2;
    if (down)
        area.translate(1, 1);
    if (hasGlyph) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QPixmap pixmap = icon().pixmap(glyphSize, devicePixelRatio(), mode);
        painter.drawPixmap(area.x() + left, area.y() + (area.height() - glyphSize.height()) / 2, pixmap);
        left += glyphSize.width() + spacing;
    }
    if (!caption.isEmpty()) {
        const QRect textRect(area.x() + left, area.y(), textWidth + 1, area.height());
        if (isEnabled()) {
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, caption);
        } else {
            // A disabled caption is drawn white one pixel down and right, then grey on top, which
            // gives an engraved look.
            painter.setPen(QColor(255, 255, 255));
            painter.drawText(textRect.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, caption);
            painter.setPen(QColor(128, 128, 128));
            painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, caption);
        }
    }
}

// ---- TImage ---------------------------------------------------------------

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TImage::setPicture(const QString &path)
{
    picture_ = path;
    // Dropping the pixmap makes the next paintEvent render the picture again.
    pixmap_ = QPixmap();
    update();
}

void TImage::setStretch(bool stretch)
{
    stretch_ = stretch;
    pixmap_ = QPixmap();
    update();
}

void TImage::setCursorIndex(int index)
{
    SetControlCursor(this, index);
}

void TImage::setVisible(bool visible)
{
    QWidget::setVisible(true); // once; later calls return at once
    // The widget itself always stays shown. Hiding only stops painting and makes it pass mouse
    // events to whatever lies beneath.
    if (visible == shown_)
        return;
    shown_ = visible;
    setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    update();
}

void TImage::paintEvent(QPaintEvent *event)
{
    if (picture_.isEmpty() || !shown_)
        return;
    // Rendered once, and again only when the size changes.
    const QSize size = stretch_ ? this->size() : PictureSize(picture_);
    // With stretch on, the picture takes the widget's size; otherwise it keeps its natural size,
    // drawn from the top-left. A null result skips painting, and the next paint tries again
    // because the size still differs.
    if (pixmap_.size() != size)
        pixmap_ = PicturePixmap(picture_, size);
    if (pixmap_.isNull())
        return;
    QPainter painter(this);
    // Only the exposed part of the pixmap is copied.
    painter.drawPixmap(event->rect(), pixmap_, event->rect());
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    // Accepted, so the press does not go on to the parent.
    event->accept();
    const QPoint at = event->position().toPoint();
    Fire(OnMouseDown, this, buttonOf(event->button()), shiftOf(event), at.x(), at.y());
}

void TImage::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    Fire(OnMouseMove, this, shiftOf(event), at.x(), at.y());
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    Fire(OnMouseUp, this, buttonOf(event->button()), shiftOf(event), at.x(), at.y());
    // OnClick follows OnMouseUp, and only for a left-button release inside the image.
    if (event->button() == Qt::LeftButton && rect().contains(at))
        Fire(OnClick, this);
}

// ---- TLabel ---------------------------------------------------------------

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    // Plain text, so a caption that looks like markup is shown exactly as written.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setFontColor(const QColor &color)
{
    fontColor_ = color;
    SetTextColor(this, color);
}

void TLabel::setCursorIndex(int index)
{
    SetControlCursor(this, index);
}

void TLabel::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A click needs a left press on the label followed by a left release inside it. pressed_ is
    // cleared on every release.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        Fire(OnClick, this);
}

// ---- TPanel ---------------------------------------------------------------

TPanel::TPanel(QWidget *parent) : QWidget(parent)
{}

void TPanel::setBevelOuter(Bevel bevel)
{
    outer_ = bevel;
    update();
}

void TPanel::setBevelInner(Bevel bevel)
{
    inner_ = bevel;
    update();
}

void TPanel::setBevelWidth(int width)
{
    bevelWidth_ = width;
    update();
}

void TPanel::setSingleBorder(bool single)
{
    singleBorder_ = single;
    update();
}

void TPanel::setColor(const QColor &color)
{
    color_ = color;
    update();
}

void TPanel::setVisible(bool visible)
{
    // When a shown panel is hidden, the focus is first taken off any widget inside it.
    if (!visible && isVisible()) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && isAncestorOf(focus))
            focus->clearFocus();
    }
    QWidget::setVisible(visible);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Inset by one on the right and bottom so that pen lines, whose corners are inclusive pixel
    // positions, fall on the last column and row.
    QRect area = rect().adjusted(0, 0, -1, -1);
    // An invalid colour falls back to the palette's Window colour.
    painter.fillRect(rect(), color_.isValid() ? color_ : palette().color(QPalette::Window));
    if (singleBorder_) {
        painter.setPen(Qt::black);
        painter.drawRect(area);
        area.adjust(1, 1, -1, -1);
    }
    // Each bevel shrinks area, so the inner ring lies inside the outer one. A width of 2 for each
    // makes 4 pixels of bevel on every side.
    drawBevel(painter, area, outer_, bevelWidth_);
    drawBevel(painter, area, inner_, bevelWidth_);
}

// ---- TShape ---------------------------------------------------------------

TShape::TShape(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TShape::setShape(Kind kind)
{
    shape_ = kind;
    update();
}

void TShape::setPenColor(const QColor &color)
{
    penColor_ = color;
    update();
}

void TShape::setPenStyle(Qt::PenStyle style)
{
    penStyle_ = style;
    update();
}

void TShape::setPenWidth(int width)
{
    penWidth_ = width;
    update();
}

void TShape::setBrushColor(const QColor &color)
{
    brushColor_ = color;
    update();
}

void TShape::setBrushStyle(Qt::BrushStyle style)
{
    brushStyle_ = style;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(penColor_, penWidth_, penStyle_);
    painter.setPen(penStyle_ == Qt::NoPen ? QPen(Qt::NoPen) : pen);
    painter.setBrush(brushStyle_ == Qt::NoBrush ? QBrush(Qt::NoBrush) : QBrush(brushColor_, brushStyle_));
    // Inset by half the pen width so the stroke stays inside the widget. For example, a 4-pixel
    // pen on a 100×50 shape strokes the rectangle (2, 2, 96, 46).
    const qreal inset = penWidth_ / 2.0;
    const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (shape_ == Ellipse)
        painter.drawEllipse(area);
    else
        painter.drawRect(area);
}

// ---- TRadioGroup ----------------------------------------------------------

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent)
{}

void TRadioGroup::setItems(const QStringList &items)
{
    // The old buttons are deleted and one button is made per item. Each click handler captures its
    // index, selects that item, then fires OnClick.
    qDeleteAll(buttons_);
    buttons_.clear();
    items_ = items;
    for (int i = 0; i < items_.size(); ++i) {
        auto *button = new QRadioButton(items_.at(i), this);
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QRadioButton::clicked, this, [this, i] {
            setItemIndex(i);
            Fire(OnClick, this);
        });
        buttons_.append(button);
        button->show();
    }
    // The selection is kept only while it is still in range.
    if (itemIndex_ >= items_.size())
        itemIndex_ = -1;
    setItemIndex(itemIndex_);
    applyColors();
    placeButtons();
}

void TRadioGroup::setItemIndex(int index)
{
    // Any index outside -1 up to count-1 becomes -1, which means none is checked.
    if (index < -1 || index >= items_.size())
        index = -1;
    itemIndex_ = index;
    for (int i = 0; i < buttons_.size(); ++i) {
        // Auto-exclusivity is turned off while checking, because an auto-exclusive button that is
        // checked refuses setChecked(false), so -1 could not clear it otherwise.
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(i == index);
        buttons_[i]->setAutoExclusive(true);
    }
}

QString TRadioGroup::itemText() const
{
    return itemIndex_ >= 0 ? items_.at(itemIndex_) : QString();
}

void TRadioGroup::setColor(const QColor &color)
{
    color_ = color;
    applyColors();
}

void TRadioGroup::setFontColor(const QColor &color)
{
    fontColor_ = color;
    applyColors();
}

QRadioButton *TRadioGroup::button(int index) const
{
    // Returns nullptr for an index out of range.
    return buttons_.value(index);
}

void TRadioGroup::applyColors()
{
    QPalette palette = this->palette();
    // The background fill is turned on only once a valid colour is set, and it is never turned off
    // here.
    if (color_.isValid()) {
        palette.setColor(QPalette::Window, color_);
        setAutoFillBackground(true);
    }
    if (fontColor_.isValid()) {
        palette.setColor(QPalette::WindowText, fontColor_);
        palette.setColor(QPalette::ButtonText, fontColor_);
    }
    setPalette(palette);
    for (QRadioButton *button : std::as_const(buttons_))
        button->setPalette(palette);
}

void TRadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    placeButtons();
}

void TRadioGroup::changeEvent(QEvent *event)
{
    // A font change changes the caption height, which the layout starts below.
    if (event->type() == QEvent::FontChange)
        placeButtons();
    QGroupBox::changeEvent(event);
}

void TRadioGroup::placeButtons()
{
    if (buttons_.isEmpty())
        return;
    // Items share the height below the caption evenly, one column.
    const int top = fontMetrics().height();
    // The bounds come from multiplying before dividing, so the rounding is spread out and the
    // heights add up exactly. For example, a height of 80 over 3 items gives y offsets of 0, 26
    // and 53 and heights of 26, 27 and 27, each 8 pixels from the left.
    const int height = this->height() - top - 4;
    const int n = static_cast<int>(buttons_.size());
    for (int i = 0; i < n; ++i) {
        const int y = top + height * i / n;
        const int h = height * (i + 1) / n - height * i / n;
        buttons_[i]->setGeometry(8, y, width() - 12, h);
    }
}

// ---- TEdit ----------------------------------------------------------------

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    // textChanged is emitted for changes made by code as well as by typing.
    connect(this, &QLineEdit::textChanged, this, [this] { Fire(OnChange, this); });
}

void TEdit::setFontColor(const QColor &color)
{
    fontColor_ = color;
    applyColors();
}

void TEdit::setColor(const QColor &color)
{
    color_ = color;
    applyColors();
}

void TEdit::applyColors()
{
    SetEditColors(this, fontColor_, color_);
}

void TEdit::setCursorIndex(int index)
{
    SetControlCursor(this, index);
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    // A replaced key is inserted unless the edit is read-only, a dropped key is only swallowed,
    // and an unchanged key goes to QLineEdit.
    if (const auto typed = FilterKeyPress(this, event, OnKeyPress)) {
        if (!typed->isEmpty() && !isReadOnly())
            insert(*typed);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Fires after Qt's own handling, on every loss of focus, including a switch to another window.
    Fire(OnExit, this);
}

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
    // The height is applied to the items already in the list. Add applies it to new items only
    // when it is positive.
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
    // An index out of range gives an empty string.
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

// ---- TTimer ---------------------------------------------------------------

TTimer::TTimer(QObject *parent, int interval, bool enabled) : QObject(parent), interval_(interval), enabled_(enabled)
{
    // Whole-second clocks must not drift: precise timers throughout.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Fire(OnTimer, this); });
    // A timer made enabled with a positive interval starts at once.
    update();
}

void TTimer::setInterval(int interval)
{
    if (interval == interval_)
        return;
    interval_ = interval;
    // Stopping first makes update() start the timer again, so the new interval counts from now.
    timer_.stop();
    update();
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    update();
}

void TTimer::update()
{
    // The timer runs only while enabled with an interval above zero; otherwise it is stopped. A
    // timer that is already running is not restarted.
    if (enabled_ && interval_ > 0) {
        if (!timer_.isActive())
            timer_.start(interval_);
    } else {
        timer_.stop();
    }
}

} // namespace platform
