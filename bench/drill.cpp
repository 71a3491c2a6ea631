// The drill window inside one process, silent: how long it takes to open
// against the main menu once opened before (warm), how long a confirmed
// answer takes over a thousand answers, and how much of a core a running
// competition takes while nobody answers. Run by hand; not a test. With
// QT_QPA_PLATFORM=xcb and DISPLAY set it draws on an X server. A first open
// from a click, with sound, is bench/run.sh's.
//
//   sumbly_drill [--idle SECONDS]    (20 by default)
#include "app/belvani.h"
#include "benchenvironment.h"
#include "drills/lianxi.h"
#include "platform/application.h"
#include "platform/controls.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace platform;

int main(int argc, char *argv[])
{
    const int idleSeconds = IdleSeconds(argc, argv);
    if (idleSeconds < 0) {
        std::fprintf(stderr, "usage: %s [--idle SECONDS]\n", "sumbly_drill");
        return 2;
    }
    BenchApplication app(argc, argv);

    // The main menu, then the drill window as the menu opens it.
    const double menuMs = openAndDraw(Form1);
    settle(300);
    const double drillMs =
        medianOpenMs(Form2, [] { Form2->SetMode(drills::PracticeTitle, QStringLiteral("重新练习")); });
    std::printf("main menu, created to drawn:    %.1f ms\n", menuMs);
    std::printf("drill window, created to drawn: %.1f ms (warm: median of 5 in one process; %.2f x the menu)\n",
                drillMs, drillMs / menuMs);

    // A thousand answers, right and wrong by turns, each drawn before the next.
    openAndDraw(Form2, [] { Form2->SetMode(drills::PracticeTitle, QStringLiteral("重新练习")); });
    auto *answerBox = Part<TEdit>(Form2, "Edit1");
    auto *confirm = Part<TSpeedButton>(Form2, "SpeedButton15");
    Form2->SpeedButton4Click(Part<TSpeedButton>(Form2, "SpeedButton4"));
    std::vector<double> handler;
    std::vector<double> drawn;
    for (int i = 0; i < 1000; ++i) {
        answerBox->setText(QString::number(lianxi::state.CurrentAnswer + i % 2));
        QElapsedTimer clock;
        clock.start();
        Form2->SpeedButton15Click(confirm);
        handler.push_back(clock.nsecsElapsed() / 1e3);
        QCoreApplication::processEvents();
        drawn.push_back(clock.nsecsElapsed() / 1e3);
    }
    std::printf("confirm, handler:           median %.0f us, worst %.0f us\n", median(handler),
                *std::max_element(handler.begin(), handler.end()));
    std::printf("confirm, handler and drawn: median %.0f us, worst %.0f us\n", median(drawn),
                *std::max_element(drawn.begin(), drawn.end()));
    Form2->SpeedButton1Click(Part<TSpeedButton>(Form2, "SpeedButton1"));
    delete std::exchange(Form2, nullptr);

    // A competition left alone.
    openAndDraw(Form2, [] { Form2->SetMode(drills::CompetitionTitle, QStringLiteral("重新竞技")); });
    Form2->SpeedButton4Click(Part<TSpeedButton>(Form2, "SpeedButton4"));
    settle(1000);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    settle(idleSeconds * 1000);
    const double share = (cpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9);
    std::printf("running competition, %d s:  %.2f %% of one core (the menu's dog runs too)\n", idleSeconds,
                share * 100);
    delete std::exchange(Form2, nullptr);
    delete std::exchange(Form1, nullptr);
    return 0;
}
