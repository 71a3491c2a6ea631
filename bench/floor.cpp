// The floor for the benchmarks: a plain Qt program with no Sumbly code. Its
// window has the main window's size and is shown centred; whatever it costs,
// Qt costs, and Sumbly's own work is what it takes beyond this.
//
//   sumbly_floor                   the window alone
//   sumbly_floor --dialog WxH      a click in the window opens an empty modal
//                                  dialog of that size, as a button does (on
//                                  the release); a click in the dialog draws
//                                  it anew, whole; Escape closes it
//   ... --controls PICTURE         the dialog holds the practice window's
//                                  kinds and numbers of controls in Qt's own
//                                  widgets, over PICTURE at its full size; it
//                                  is built and drawn once, off screen, before
//                                  the click, as Sumbly prepares its windows
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

class FloorDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            update();
    }
};

// The practice window's controls: a picture under them all, 19 flat buttons
// with a picture and a caption, 13 labels, an edit box, 2 lists, 2 groups of
// radio buttons and 2 framed panels, with Chinese text as it has.
void addControls(QDialog *dialog, const QString &picture)
{
    auto *background = new QLabel(dialog);
    background->setGeometry(dialog->rect());
    background->setPixmap(QPixmap(picture));
    background->setScaledContents(true);
    QFont caption(QStringLiteral("隶书"), 26);
    caption.setBold(true);
    QPixmap glyph(40, 40);
    glyph.fill(Qt::transparent);
    {
        QPainter painter(&glyph);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0, 110, 110));
        painter.drawEllipse(glyph.rect().adjusted(2, 2, -2, -2));
    }
    for (int i = 0; i < 19; ++i) {
        auto *button = new QToolButton(dialog);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(QIcon(glyph));
        button->setIconSize(glyph.size());
        button->setFont(caption);
        button->setText(QStringLiteral("离开"));
        button->setGeometry(10 + (i % 5) * 156, 300 + (i / 5) * 66, 150, 60);
    }
    for (int i = 0; i < 13; ++i) {
        auto *label = new QLabel(QStringLiteral("第一题得分"), dialog);
        label->setFont(caption);
        label->setGeometry(10 + (i % 4) * 190, 20 + (i / 4) * 50, 180, 46);
    }
    auto *edit = new QLineEdit(dialog);
    edit->setGeometry(340, 230, 100, 32);
    for (int i = 0; i < 2; ++i)
        (new QListWidget(dialog))->setGeometry(600 + i * 90, 220, 80, 70);
    const QList<QStringList> groups{{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50"),
                                     QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("500"),
                                     QStringLiteral("1000"), QStringLiteral("5000"), QStringLiteral("10000")},
                                    {QStringLiteral("加减"), QStringLiteral("乘除"), QStringLiteral("综合")}};
    for (int g = 0; g < groups.size(); ++g) {
        auto *box = new QGroupBox(g ? QStringLiteral("算法选择") : QStringLiteral("选择范围"), dialog);
        box->setGeometry(10 + g * 170, 200, 160, 96);
        auto *grid = new QGridLayout(box);
        for (int i = 0; i < groups[g].size(); ++i)
            grid->addWidget(new QRadioButton(groups[g][i], box), i / 3, i % 3);
    }
    for (int i = 0; i < 2; ++i) {
        auto *panel = new QFrame(dialog);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setGeometry(460, 230 + i * 30, 120, 26);
    }
    edit->setFocus();
}

class FloorWindow : public QWidget {
public:
    FloorWindow(QSize dialog, const QString &controls)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), size_(dialog)
    {
        if (controls.isEmpty())
            return;
        dialog_ = new FloorDialog(this);
        dialog_->setFixedSize(size_);
        addControls(dialog_, controls);
        dialog_->ensurePolished();
        (void)dialog_->grab();
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (size_.isEmpty() || event->button() != Qt::LeftButton)
            return;
        if (dialog_) {
            dialog_->exec();
            return;
        }
        FloorDialog dialog(this);
        dialog.setFixedSize(size_);
        dialog.exec();
    }

private:
    QSize size_;
    FloorDialog *dialog_ = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QSize dialog;
    QString controls;
    if ((argc == 3 || (argc == 5 && !std::strcmp(argv[3], "--controls"))) && !std::strcmp(argv[1], "--dialog")) {
        int w = 0, h = 0;
        if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
            return 2;
        dialog = QSize(w, h);
        if (argc == 5)
            controls = QString::fromLocal8Bit(argv[4]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: sumbly_floor [--dialog WxH [--controls PICTURE]]\n");
        return 2;
    }
    FloorWindow window(dialog, controls);
    window.setFixedSize(792, 545);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
    }
    window.show();
    return app.exec();
}
