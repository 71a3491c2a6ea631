// The floor for the benchmarks: a plain Qt program with no Sumbly code. Its
// window has the main window's size and is shown centred; whatever it costs,
// Qt costs, and Sumbly's own work is what it takes beyond this.
//
//   sumbly_floor                   the window alone
//   sumbly_floor --dialog WxH      a click in the window opens an empty modal
//                                  dialog of that size, as a button does (on
//                                  the release); a click in the dialog draws
//                                  it anew, whole; Escape closes it
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QScreen>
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

class FloorWindow : public QWidget {
public:
    explicit FloorWindow(QSize dialog) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), dialog_(dialog) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (dialog_.isEmpty() || event->button() != Qt::LeftButton)
            return;
        FloorDialog dialog(this);
        dialog.setFixedSize(dialog_);
        dialog.exec();
    }

private:
    QSize dialog_;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QSize dialog;
    if (argc == 3 && !std::strcmp(argv[1], "--dialog")) {
        int w = 0, h = 0;
        if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
            return 2;
        dialog = QSize(w, h);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: sumbly_floor [--dialog WxH]\n");
        return 2;
    }
    FloorWindow window(dialog);
    window.setFixedSize(792, 545);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
    }
    window.show();
    return app.exec();
}
