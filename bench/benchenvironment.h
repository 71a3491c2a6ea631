#pragma once
// What the benchmarks share: their environment (a program folder of their
// own, boxes told on the terminal, no sounds) and a paint spy.
#include "platform/environment.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <cstdio>

// Tells whether the widget it watches has had a paint event.
struct PaintSpy : QObject {
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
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
