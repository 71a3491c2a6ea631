// The exam hall inside one process, silent: how long its window takes to
// open against the main menu once opened before (warm), how long a paper of
// 100 questions and its marking take when done again and again, and how much
// of a core a running exam takes while nobody types. Run by hand; not a test.
// With QT_QPA_PLATFORM=xcb and DISPLAY set it draws on an X server. The first
// apply and marking from a click, with sound, are bench/run.sh's.
//
//   sumbly_exam [--idle SECONDS]    (20 by default)
#include "app/belvani.h"
#include "benchenvironment.h"
#include "exam/kaochang.h"
#include "platform/controls.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace platform;

namespace {

// Milliseconds that a handler takes, and with what it changed drawn.
struct Timing {
    double handler;
    double drawn;
};

Timing timed(const std::function<void()> &handler)
{
    QElapsedTimer clock;
    clock.start();
    handler();
    const double ms = clock.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
    return {ms, clock.nsecsElapsed() / 1e6};
}

} // namespace

int main(int argc, char *argv[])
{
    const int idleSeconds = IdleSeconds(argc, argv);
    if (idleSeconds < 0) {
        std::fprintf(stderr, "usage: %s [--idle SECONDS]\n", "sumbly_exam");
        return 2;
    }
    BenchApplication app(argc, argv);

    const double menuMs = openAndDraw(Form1);
    settle(300);
    const double examMs = medianOpenMs(Form4);
    std::printf("main menu, created to drawn:   %.1f ms\n", menuMs);
    std::printf("exam window, created to drawn: %.1f ms (warm: median of 5 in one process; %.2f x the menu)\n", examMs,
                examMs / menuMs);

    // A hundred questions at range 10000, all four kinds.
    openAndDraw(Form4);
    Part<TRadioGroup>(Form4, "RadioGroup3")->setItemIndex(9);
    Part<TRadioGroup>(Form4, "RadioGroup1")->setItemIndex(8);
    Part<TRadioGroup>(Form4, "RadioGroup2")->setItemIndex(2);
    auto *settings = Part<TPanel>(Form4, "Panel3");
    std::vector<double> applies, appliesDrawn;
    for (int i = 0; i < 20; ++i) {
        settings->show();
        const Timing t = timed([&] { Form4->SpeedButton3Click(Part<TSpeedButton>(Form4, "SpeedButton3")); });
        applies.push_back(t.handler);
        appliesDrawn.push_back(t.drawn);
    }
    std::printf("apply, 100 questions (warm): median %.2f ms, worst %.2f ms; drawn %.2f ms\n", median(applies),
                *std::max_element(applies.begin(), applies.end()), median(appliesDrawn));

    // The exam, left alone for a while, then handed in and marked.
    Form4->SpeedButton5Click(Part<TSpeedButton>(Form4, "SpeedButton5"));
    for (int slot = 0; slot < 100; slot += 2)
        Form4->SlotEdits[slot]->setText(QString::number(kaochang::state.PaperAnswers[slot]));
    settle(1000);
    // The exam's own clocks, the menu's dog stopped; then both.
    const auto share = [idleSeconds] {
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        settle(idleSeconds * 1000);
        return (cpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9) * 100;
    };
    Form1->Timer1->setEnabled(false);
    std::printf("running exam, first %d s: %.2f %% of one core (the runner over the time's words)\n", idleSeconds,
                share());
    // Most of an exam the runner is past the words beside the track.
    for (int i = 0; i < 100; ++i)
        Form4->Timer1Timer(Form4->Timer1);
    std::printf("running exam, later:      %.2f %% of one core\n", share());
    Form1->Timer1->setEnabled(true);
    std::printf("  and the menu's dog:     %.2f %% of one core\n", share());
    Part<TEdit>(Form4, "Edit51")->setText(QStringLiteral("bench"));
    Form4->SpeedButton7Click(Part<TSpeedButton>(Form4, "SpeedButton7"));
    const Timing marking = timed([&] { Form4->SpeedButton6Click(Part<TSpeedButton>(Form4, "SpeedButton6")); });
    std::printf("marking, 100 slots:     %.2f ms; drawn %.2f ms (score %s)\n", marking.handler, marking.drawn,
                qPrintable(Part<TLabel>(Form4, "Label118")->text()));
    delete std::exchange(Form4, nullptr);
    delete std::exchange(Form1, nullptr);
    return 0;
}
