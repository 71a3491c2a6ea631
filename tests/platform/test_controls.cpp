// The components and the frame cycle.
#include "fake_environment.h"
#include "log_capture.h"
#include "platform/controls.h"
#include "platform/errors.h"
#include "platform/framecycle.h"

#include <QElapsedTimer>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Frames {
    QWidget parent;
    std::array<TImage *, 6> images{};
    Frames()
    {
        for (auto &image : images) {
            image = new TImage(&parent);
            image->setGeometry(32, 40, 41, 41);
            image->hide();
        }
        parent.show();
    }
    AnimationFrames frames() const
    {
        AnimationFrames f;
        std::copy(images.begin(), images.end(), f.begin());
        return f;
    }
    // The frames shown, numbered 1 to 6.
    std::vector<int> shown() const
    {
        std::vector<int> result;
        for (int i = 0; i < 6; ++i)
            if (images[i]->Visible())
                result.push_back(i + 1);
        return result;
    }
    // The frame that lies on top of the others.
    int top() const
    {
        const QObjectList &children = parent.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            for (int i = 0; i < 6; ++i)
                if (*it == images[i])
                    return i + 1;
        return 0;
    }
};

} // namespace

TEST(FrameCycle, NineStepsFromACleanStart)
{
    Frames f;
    int step = 0;
    const struct {
        int shown;
        int counter;
    } expected[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {1, 0}, {1, 1}, {2, 2}};
    for (const auto &e : expected) {
        FrameCycleStep(f.frames(), step);
        EXPECT_EQ(f.shown(), std::vector<int>{e.shown});
        EXPECT_EQ(step, e.counter);
    }
}

TEST(FrameCycle, ShownFrameComesToTheFrontExceptOnTheSeventhStep)
{
    Frames f;
    int step = 0;
    for (int k = 1; k <= 6; ++k) {
        FrameCycleStep(f.frames(), step);
        EXPECT_EQ(f.top(), k);
    }
    FrameCycleStep(f.frames(), step); // step 7: frame 1 shown, frame 6 stays on top
    EXPECT_EQ(f.top(), 6);
}

TEST(FrameCycle, ACounterLeftByAnEarlierRunContinues)
{
    Frames f;
    int step = 4;
    FrameCycleStep(f.frames(), step);
    EXPECT_EQ(f.shown(), std::vector<int>{5});
    EXPECT_EQ(step, 5);
}

TEST(Timer, EnablingARunningTimerKeepsItsPeriod)
{
    TTimer timer(nullptr, 200, true);
    int ticks = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 firstTick = -1;
    timer.OnTimer = [&](QObject *) {
        if (++ticks == 1)
            firstTick = clock.elapsed();
    };
    QTest::qWait(120);
    timer.setEnabled(true); // already running: no restart
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 1000));
    EXPECT_LT(firstTick, 300);

    timer.setEnabled(false);
    const int stopped = ticks;
    QTest::qWait(450);
    EXPECT_EQ(ticks, stopped);
}

TEST(SpeedButton, ClicksWithoutTakingTheFocusAndNotWhenDisabled)
{
    QWidget window;
    auto *edit = new TEdit(&window);
    auto *button = new TSpeedButton(&window);
    button->setGeometry(0, 40, 80, 30);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    int clicks = 0;
    button->OnClick = [&](QObject *sender) {
        EXPECT_EQ(sender, button);
        ++clicks;
    };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(SpeedButton, AFailingClickShowsTheErrorAndTheProgramGoesOn)
{
    FakeEnvironmentScope scope;
    QWidget window;
    auto *button = new TSpeedButton(&window);
    button->resize(80, 30);
    window.show();
    button->OnClick = [](QObject *) { throw platform::Exception(QStringLiteral("boom")); };
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(scope.env().boxes.size(), 1);
    EXPECT_EQ(scope.env().boxes[0].text, QStringLiteral("boom."));
    EXPECT_FALSE(button->isDown());
}

TEST(EditBox, KeyFilterDropsOrReplacesCharacters)
{
    QWidget window;
    auto *edit = new TEdit(&window);
    window.show();
    edit->setFocus();
    QStringList seen;
    edit->OnKeyPress = [&](QObject *, QChar &key) {
        seen.append(key == QChar(13) ? QStringLiteral("CR") : key == QChar(8) ? QStringLiteral("BS") : QString(key));
        if (key == QLatin1Char('x') || key == QChar(13))
            key = QChar();
        else if (key == QLatin1Char('a'))
            key = QLatin1Char('b');
    };
    QTest::keyClicks(edit, QStringLiteral("1x2a"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("12b"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(seen, (QStringList{"1", "x", "2", "a", "CR", "BS"}));
}

TEST(EditBox, ExitRunsWhenItsPanelIsHidden)
{
    QWidget window;
    auto *panel = new TPanel(&window);
    auto *edit = new TEdit(panel);
    auto *other = new TEdit(&window);
    other->move(0, 100);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    int exits = 0;
    edit->OnExit = [&](QObject *) { ++exits; };
    panel->hide();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(edit->hasFocus());
}

TEST(Label, ShowsMarkupAsPlainText)
{
    TLabel label;
    label.setText(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

TEST(RadioGroup, ItemsAndIndex)
{
    TRadioGroup group;
    group.resize(73, 241);
    group.setItems({"10", "20", "50"});
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(group.itemText(), QString());
    group.setItemIndex(2);
    EXPECT_EQ(group.itemText(), QStringLiteral("50"));
    int clicks = 0;
    group.OnClick = [&](QObject *) { ++clicks; };
    group.show();
    QTest::mouseClick(group.button(0), Qt::LeftButton, {}, QPoint(5, group.button(0)->height() / 2));
    EXPECT_EQ(group.itemIndex(), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(group.button(2)->isChecked());
}

TEST(Picture, OneThatCannotBeLoadedDrawsNothingAndIsToldOnce)
{
    const LogCapture log;
    QWidget parent;
    TImage image(&parent);
    image.setGeometry(0, 0, 40, 40);
    image.setStretch(true);
    for (const char *path : {":/pictures/none.svg", ":/pictures/none.png"}) {
        image.setPicture(QString::fromLatin1(path));
        for (int i = 0; i < 2; ++i)
            image.grab(); // paints
        const QStringList told = log.logged().filter(QStringLiteral("cannot be loaded"));
        EXPECT_EQ(told.filter(QString::fromLatin1(path)).size(), 1) << path;
    }
    // A picture of the program draws without a word.
    image.setPicture(QStringLiteral(":/pictures/dog1.svg"));
    image.grab();
    EXPECT_TRUE(log.logged().filter(QStringLiteral("dog1")).isEmpty());
    EXPECT_FALSE(PicturePixmap(QStringLiteral(":/pictures/dog1.svg"), {41, 41}).isNull());
}
