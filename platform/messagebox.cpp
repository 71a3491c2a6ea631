#include "platform/messagebox.h"

#include "platform/form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

namespace {

// What a screen reader finds: the box as an alert named by its caption,
// with the message as its value; the text as a label that reads the message.
class AccessibleBox : public QAccessibleWidget {
public:
    explicit AccessibleBox(QWidget *box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<const MessageBox *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

class AccessibleText : public QAccessibleWidget {
public:
    explicit AccessibleText(QWidget *text) : QAccessibleWidget(text, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const MessageText *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    // Read whole, it has no parts of its own.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface *accessibleBoxPart(const QString &className, QObject *object)
{
    if (className == QLatin1String("platform::MessageBox"))
        return new AccessibleBox(static_cast<QWidget *>(object));
    if (className == QLatin1String("platform::MessageText"))
        return new AccessibleText(static_cast<QWidget *>(object));
    return nullptr;
}

// Between the frame of a scrolling text and the text.
constexpr int TextMargin = 4;

int wholePixels(qreal length)
{
    return static_cast<int>(std::ceil(length));
}

} // namespace

MessageText::MessageText(const QString &text, QWidget *parent) : QTextEdit(parent), text_(text)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::ClickFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // On the box's own background, in its text colour, as a label.
    viewport()->setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setBrush(QPalette::Text, colours.windowText());
    setPalette(colours);
    document()->setDocumentMargin(0);
    setPlainText(text);
}

QSize MessageText::textSize(int width) const
{
    const std::unique_ptr<QTextDocument> lines(document()->clone());
    lines->setDocumentMargin(document()->documentMargin());
    if (width < 0) {
        QTextOption option = lines->defaultTextOption();
        option.setWrapMode(QTextOption::ManualWrap);
        lines->setDefaultTextOption(option);
    }
    lines->setTextWidth(width);
    return QSize(wholePixels(lines->idealWidth()), wholePixels(lines->size().height()));
}

MessageBox::MessageBox(Kind kind, const QString &caption, const QString &text, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    [[maybe_unused]] static const bool readable = (QAccessible::installFactory(accessibleBoxPart), true);

    setWindowTitle(caption);
    setModal(true);
    QFont font = QApplication::font();
    font.setPixelSize(15);
    setFont(font);

    text_ = new MessageText(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->setCenterButtons(style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // The icon at the top left; the text stands off it, or off the edge,
    // however wide the title makes the box.
    auto *grid = new QGridLayout(this);
    int column = 0;
    if (kind == Error) {
        icon_ = new QLabel;
        icon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        grid->addWidget(icon_, 0, column++, 2, 1, Qt::AlignTop);
    }
    grid->addItem(new QSpacerItem(icon_ ? 7 : 15, 1, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, column++, 2, 1);
    grid->addWidget(text_, 0, column, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(buttons, grid->rowCount(), 0, 1, grid->columnCount());
    grid->setSizeConstraint(QLayout::SetNoConstraint);

    // Enter presses OK wherever the focus is. The button has its caption
    // alone, whatever pictures the desktop gives dialog buttons.
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setIcon(QIcon());
    ok->setDefault(true);
    ok->setFocus();
}

QString MessageBox::text() const
{
    return text_->text();
}

void MessageBox::showEvent(QShowEvent *event)
{
    fitToScreen();
    // Screen readers announce the box.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    // Centres the box over its owner, within the screen.
    QDialog::showEvent(event);
}

void MessageBox::drawOffScreen()
{
    ensurePolished();
    fitToScreen();
    DrawOffScreen(this);
}

void MessageBox::fitToScreen()
{
    if (icon_) {
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
        icon_->setPixmap(icon.pixmap(QSize(side, side), devicePixelRatio()));
    }
    const auto boxSizeWith = [this](const QSize &text) {
        text_->setFixedSize(text);
        layout()->activate();
        return layout()->totalMinimumSize();
    };
    const QRect screenArea = screen()->availableGeometry();
    const int widest = std::min(MaxWidth, screenArea.width() - 2 * ScreenMargin);

    // Unbroken if the box stays narrow enough, else wrapped to fit.
    QSize textSize = text_->textSize();
    const int unbrokenWidth = boxSizeWith(textSize).width();
    if (unbrokenWidth > widest)
        textSize = QSize(std::max(textSize.width() - (unbrokenWidth - widest), 1), 0);
    textSize.setHeight(text_->textSize(textSize.width()).height());

    // Taller than half the screen, or than the room the rest of the box
    // leaves, the text scrolls in a frame.
    const int rest = boxSizeWith(textSize).height() - textSize.height();
    const int tallest = std::max(std::min(screenArea.height() / 2, screenArea.height() - 2 * ScreenMargin - rest),
                                 text_->fontMetrics().lineSpacing());
    if (textSize.height() > tallest) {
        text_->setFrameShape(QFrame::StyledPanel);
        text_->document()->setDocumentMargin(TextMargin);
        text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text_->verticalScrollBar()->setSingleStep(text_->fontMetrics().lineSpacing());
        textSize.setHeight(tallest);
    }
    QSize box = boxSizeWith(textSize);
    box.setWidth(std::max(box.width(), std::min(titleWidth(), screenArea.width() - 2 * ScreenMargin)));
    setFixedSize(box);
}

int MessageBox::titleWidth() const
{
    // The title in the title bar's font, bold as window managers mostly
    // draw it, half a button's room on either side, beside an icon and the
    // three buttons of a frame, each as wide as the bar is high.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int button = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), metrics.height());
    return metrics.horizontalAdvance(windowTitle()) + 5 * button;
}

} // namespace platform
