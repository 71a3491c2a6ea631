#pragma once
// The environment of the benchmarks: a program folder of their own, boxes
// told on the terminal, no sounds.
#include "platform/environment.h"

#include <QString>
#include <cstdio>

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
