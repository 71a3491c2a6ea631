#include "platform/form.h"

#include "platform/application.h"
#include "platform/cursors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace platform {

namespace {

// A screen reader reads a window by its title: the main window as a frame,
// every window it owns as a dialog.
QAccessibleInterface *accessibleWindow(const QString &, QObject *object)
{
    auto *form = dynamic_cast<TForm *>(object);
    if (!form)
        return nullptr;
    const bool owned = form->windowType() == Qt::Dialog;
    return new QAccessibleWidget(form, owned ? QAccessible::Dialog : QAccessible::Window);
}

} // namespace

TForm::TForm(QWidget *parent) : QWidget(parent, parent ? Qt::Dialog : Qt::Window)
{
    [[maybe_unused]] static const bool readable = (QAccessible::installFactory(accessibleWindow), true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
}

namespace {

// The controls that take the focus, in the order of the layout: a container
// that takes none, a panel or a radio group, gives its own in its place.
void CollectTabOrder(const QWidget *parent, QList<QWidget *> &order)
{
    for (QObject *child : parent->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control->isWindow())
            continue;
        if (control->focusPolicy() != Qt::NoFocus)
            order.append(control);
        else
            CollectTabOrder(control, order);
    }
}

} // namespace

void TForm::finishLayout()
{
    // Tab walks the controls in the order the layout makes them, and the
    // window opens with the focus on the first that can take it. Qt's own
    // order would put a radio group's items, made when its items are set,
    // last. Qt reads its order as a ring: the window takes part in it for a
    // moment, so that the first control comes right after it.
    QList<QWidget *> order;
    CollectTabOrder(this, order);
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget *previous = this;
    for (QWidget *control : std::as_const(order)) {
        setTabOrder(previous, control);
        previous = control;
    }
    setFocusPolicy(policy);

    QList<QWidget *> widgets = findChildren<QWidget *>();
    widgets.prepend(this);
    for (QWidget *w : widgets) {
        if (!w->testAttribute(Qt::WA_SetFont))
            continue;
        QFont font = w->font();
        if (font.pointSize() > 0) {
            font.setPixelSize(font.pointSize());
            w->setFont(font);
        }
    }
}

void TForm::DoCreate()
{
    Application->Dispatch([this] { FormCreate(this); });
}

void TForm::DrawAhead()
{
    DrawOffScreen(this);
}

void TForm::setFormStyle(TFormStyle style)
{
    if (style == formStyle_)
        return;
    formStyle_ = style;
    applyStacking();
}

void TForm::applyStacking()
{
    // QWidget::setWindowFlags() would build a new native window, which
    // flashes and loses the focus; the flags of the native window change
    // its stacking in place.
    const bool onTop = formStyle_ == TFormStyle::fsStayOnTop && !lowered_;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    overrideWindowFlags(flags);
    if (QWindow *native = windowHandle())
        native->setFlags(flags);
}

OnTopWindowsLowered::OnTopWindowsLowered()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *form = dynamic_cast<TForm *>(w);
        if (form && form->formStyle_ == TFormStyle::fsStayOnTop && !form->lowered_) {
            form->lowered_ = true;
            form->applyStacking();
            lowered_.append(form);
        }
    }
}

OnTopWindowsLowered::~OnTopWindowsLowered()
{
    for (const QPointer<TForm> &form : std::as_const(lowered_)) {
        if (form) {
            form->lowered_ = false;
            form->applyStacking();
        }
    }
}

void DrawOffScreen(QWidget *window)
{
    const qreal ratio = window->devicePixelRatio();
    QImage scratch(window->size() * ratio, QImage::Format_RGB32);
    scratch.setDevicePixelRatio(ratio);
    window->render(&scratch);
}

int TForm::ShowModal()
{
    modalResult_ = 0;
    const OnTopWindowsLowered lowered;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

void TForm::setOuterSize(const QSize &outer)
{
    // Until the desktop has framed the window, a frame of the usual size.
    outerSize_ = outer;
    resize(outer - QSize(8, 34));
}

void TForm::centre()
{
    if (const QScreen *s = screen()) {
        const QRect area = s->geometry();
        const QSize outer = frameGeometry().size();
        move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    }
}

void TForm::setVisible(bool visible)
{
    if (visible && !placed_) {
        // Opens centred on the screen. A window with a frame learns the
        // frame's size from the desktop only once it shows, and is centred
        // again then.
        placed_ = true;
        awaitingFrame_ = !(windowFlags() & Qt::FramelessWindowHint);
        centre();
    }
    QWidget::setVisible(visible);
}

bool TForm::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && !drawn_ && isVisible()) {
        // The frame goes to the screen right after its painting (a drawing
        // of the hidden window into an image is no frame).
        drawn_ = true;
        ratio_ = devicePixelRatio();
        QTimer::singleShot(0, this, [this] { FirstFrameDrawn(); });
    } else if (event->type() == QEvent::ScreenChangeInternal && drawn_ && devicePixelRatio() != ratio_) {
        // The pictures follow at their next painting; the cursors are set anew.
        ratio_ = devicePixelRatio();
        RefreshControlCursors(this);
        RatioChanged(ratio_);
    }
    return QWidget::event(event);
}

void TForm::moveEvent(QMoveEvent *event)
{
    if (awaitingFrame_ && frameGeometry().size() != size()) {
        awaitingFrame_ = false;
        if (outerSize_.isValid())
            resize(outerSize_ - (frameGeometry().size() - size()));
        centre();
    }
    QWidget::moveEvent(event);
}

void TForm::closeEvent(QCloseEvent *event)
{
    // A query that fails or aborts keeps the window open, as one that says no.
    bool canClose = true;
    const bool answered = Application->Dispatch([&] { FormCloseQuery(this, canClose); });
    if (!answered || !canClose) {
        event->ignore();
        return;
    }
    Application->Dispatch([&] { FormClose(this); });
    event->accept();
    if (modalLoop_)
        modalLoop_->exit(0);
}

void TForm::changeEvent(QEvent *event)
{
    // Restoring one minimised window brings back the others too.
    if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized))
        Application->Restore();
    QWidget::changeEvent(event);
}

} // namespace platform
