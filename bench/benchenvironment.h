#pragma once
// What the in-process benchmarks share: their environment (a program folder
// of their own, boxes told on the terminal, no sounds), a paint spy, and
// timing. They build windows directly and time them warm; bench/run.sh times
// the real program from real clicks, cold and with sound.
#include "platform/application.h"
#include "platform/environment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <utility>
#include <vector>

#include <QEvent>
#include <QObject>
#include <QString>
#include <cstdio>

// Tells whether a paint event came: to the widget it watches, or, when
// installed on the application, to `within` or one of its descendants.
struct PaintSpy : QObject {
    QWidget *within = nullptr;
    bool painted = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!within || (widget && (widget == within || within->isAncestorOf(widget))))
            painted = true;
        return false;
    }
};

class BenchEnvironment : public platform::Environment {
public:
    explicit BenchEnvironment(QString folder) : folder_(std::move(folder)) {}
    void showMessage(const QString &, const QString &text) override { report("message", text); }
    void showError(const QString &, const QString &text) override { report("error", text); }
    void playSound(const QString &) override {}
    QString programFolder() override { return folder_; }

private:
    static void report(const char *kind, const QString &text)
    {
        std::fprintf(stderr, "%s: %s\n", kind, qPrintable(text));
    }
    QString folder_;
};

// Milliseconds from creating a window to its first paint on the screen.
template <class T>
inline double openAndDraw(T *&form, const std::function<void()> &prepare = {})
{
    PaintSpy spy;
    QElapsedTimer clock;
    clock.start();
    platform::Application->CreateForm(form);
    if (prepare)
        prepare();
    spy.within = form;
    qApp->installEventFilter(&spy);
    form->show();
    while (!(spy.painted && form->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = clock.nsecsElapsed() / 1e6;
    qApp->removeEventFilter(&spy);
    return ms;
}

inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the event loop for a while, as the program does between clicks.
inline void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The median of five openings of a window, each released after it was drawn:
// all but the first are warm, and so is the median.
template <class T>
inline double medianOpenMs(T *&form, const std::function<void()> &prepare = {})
{
    std::vector<double> opens;
    for (int i = 0; i < 5; ++i) {
        opens.push_back(openAndDraw(form, prepare));
        delete std::exchange(form, nullptr);
        settle(100);
    }
    return median(opens);
}

// A component of a window by its name in the form: the benchmarks drive a
// window from outside, without its form.
template <class T>
inline T *Part(const QWidget *form, const char *name)
{
    T *part = form->findChild<T *>(QString::fromLatin1(name));
    if (!part) {
        std::fprintf(stderr, "no %s in %s\n", name, form->metaObject()->className());
        std::exit(1);
    }
    return part;
}

// The program's application object for a benchmark: offscreen unless a
// display is set, the title set, and a program folder of its own.
class BenchApplication {
public:
    // The platform is chosen before the application object exists.
    BenchApplication(int &argc, char **argv) : app_((offscreenWithoutDisplay(), argc), argv)
    {
        platform::Application->Initialize();
        platform::Application->setTitle(QStringLiteral("Sumbly"));
        platform::Application->setEnvironment(std::make_unique<BenchEnvironment>(folder_.path()));
    }
    QString folder() const { return folder_.path(); }

private:
    static void offscreenWithoutDisplay()
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    platform::TApplication app_;
    QTemporaryDir folder_;
};

// "--idle SECONDS", 20 without it; -1 for arguments it does not know.
inline int IdleSeconds(int argc, char **argv)
{
    if (argc == 1)
        return 20;
    if (argc == 3 && !std::strcmp(argv[1], "--idle"))
        return std::atoi(argv[2]);
    return -1;
}
