// The windows on screens of device pixel ratio 2: each picture is drawn from
// its SVG at twice its pixels, as crisp as the text beside it, not stretched
// from a picture of its logical size. RatioTwo runs with QT_SCALE_FACTOR=2;
// Screens on two screens of ratios 1 and 2 (screens.json).
#include "app/belvani.h"
#include "drills/lianxi.h"
#include "exam/kaochang.h"
#include "fake_environment.h"
#include "menu_fixture.h"
#include "tips/jiqiao.h"
#include "ui_jiqiao.h"
#include "ui_kaochang.h"
#include "ui_lianxi.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr int Ratio = 2;

// A picture drawn from its SVG of the sources, by itself, at a ratio times
// a size.
QImage DrawnAtRatio(const QString &name, const QSize &size, int ratio = Ratio)
{
    QSvgRenderer renderer(QStringLiteral(SUMBLY_PICTURES_DIR "/") + name);
    EXPECT_TRUE(renderer.isValid()) << name.toStdString();
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

// A window as it is drawn, in device pixels.
QImage Drawn(QWidget *window, int ratio = Ratio)
{
    const QPixmap grabbed = window->grab();
    EXPECT_EQ(grabbed.devicePixelRatio(), ratio);
    return grabbed.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The share of the opaque pixels of the picture (within `part`, in its
// pixels) that the window at device point `at` draws in a colour visibly
// other than the picture's.
double Mismatch(const QImage &window, QPoint at, const QImage &picture, QRect part = {})
{
    if (part.isNull())
        part = picture.rect();
    const QImage reference = picture.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0, differing = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            const QRgb want = reference.pixel(x, y);
            if (qAlpha(want) != 255)
                continue;
            ++opaque;
            const QPoint device = at + QPoint(x, y);
            if (!window.rect().contains(device)) {
                ++differing;
                continue;
            }
            const QRgb got = window.pixel(device);
            const int off = std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                                      std::abs(qBlue(got) - qBlue(want))});
            if (off > 24)
                ++differing;
        }
    }
    return opaque ? double(differing) / opaque : 1;
}

// The least mismatch of a picture laid anywhere within a device rectangle
// of the window: for a glyph whose place its caption decides.
double LeastMismatchWithin(const QImage &window, const QRect &area, const QImage &picture)
{
    double least = 1;
    for (int y = area.top(); y + picture.height() <= area.bottom() + 1; ++y) {
        for (int x = area.left(); x + picture.width() <= area.right() + 1; ++x)
            least = std::min(least, Mismatch(window, {x, y}, picture));
    }
    return least;
}

// Visibly other pixels: a picture stretched from its logical size differs
// along every edge; one drawn at the device's pixels only by rounding.
constexpr double MostMismatch = 0.005;

class DeviceRatio : public MenuFixture {
protected:
    // Shows a window and waits until it is drawn.
    static void ShowDrawn(QWidget *window)
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
};

class RatioTwo : public DeviceRatio {
protected:
    void SetUp() override
    {
        ASSERT_EQ(qApp->devicePixelRatio(), Ratio) << "run with QT_SCALE_FACTOR=2";
        DeviceRatio::SetUp();
    }
};

class Screens : public DeviceRatio {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run on screens.json";
        ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1);
        DeviceRatio::SetUp();
    }

    // The screen of a ratio; screens.json lays them side by side.
    static QScreen *ScreenOfRatio(qreal ratio)
    {
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen->devicePixelRatio() == ratio)
                return screen;
        }
        ADD_FAILURE() << "no screen of ratio " << ratio;
        return QGuiApplication::primaryScreen();
    }
};

} // namespace

TEST_F(RatioTwo, TheMenuBackgroundIsDrawnAtTheDevicePixels)
{
    ShowDrawn(Form1);
    const QImage window = Drawn(Form1);
    const QImage background = DrawnAtRatio(QStringLiteral("background.svg"), Form1->size());
    // The sun, and the practice crown with no caption over it.
    for (const QRect part : {QRect(330, 230, 90, 90), QRect(300, 40, 150, 70)}) {
        const QRect pixels(part.topLeft() * Ratio, part.size() * Ratio);
        EXPECT_LT(Mismatch(window, {0, 0}, background, pixels), MostMismatch) << part.x() << "," << part.y();
    }
}

TEST_F(RatioTwo, TheDrillTrackIsDrawnAtTheDevicePixels)
{
    Application->CreateForm(Form2);
    ShowDrawn(Form2);
    const QImage window = Drawn(Form2);
    const QImage background = DrawnAtRatio(QStringLiteral("drill-background.svg"), Form2->size());
    // The start flag and the first stretch of the track.
    const QRect pixels(QPoint(100, 72) * Ratio, QSize(260, 36) * Ratio);
    EXPECT_LT(Mismatch(window, {0, 0}, background, pixels), MostMismatch);
    delete std::exchange(Form2, nullptr);
}

TEST_F(RatioTwo, TheExamDogIsDrawnAtTheDevicePixels)
{
    Application->CreateForm(Form4);
    ShowDrawn(Form4);
    TImage *dog = Form4->ui()->Image108;
    dog->show();
    const QImage window = Drawn(Form4);
    // The dog at its own size.
    const QImage picture = DrawnAtRatio(QStringLiteral("dog1.svg"), QSize(32, 32));
    EXPECT_LT(Mismatch(window, dog->mapTo(Form4, QPoint(0, 0)) * Ratio, picture), MostMismatch);
    delete std::exchange(Form4, nullptr);
}

TEST_F(RatioTwo, TheTipsGlyphsAreDrawnAtTheDevicePixels)
{
    Application->CreateForm(Form3);
    ShowDrawn(Form3);
    const QImage window = Drawn(Form3);
    const Ui::TForm3 &u = *Form3->ui();
    const std::pair<TSpeedButton *, const char *> buttons[] = {
        {u.SpeedButton2, "tip-show.svg"}, {u.SpeedButton3, "tip-add.svg"}, {u.SpeedButton1, "tip-bye.svg"}};
    for (const auto &[button, name] : buttons) {
        const QImage glyph = DrawnAtRatio(QString::fromLatin1(name), button->iconSize());
        const QRect area(button->mapTo(Form3, QPoint(0, 0)) * Ratio, button->size() * Ratio);
        EXPECT_LT(LeastMismatchWithin(window, area, glyph), MostMismatch) << button->objectName().toStdString();
    }
    delete std::exchange(Form3, nullptr);
}

TEST_F(Screens, AWindowMovedToAScreenOfRatioTwoDrawsItsPicturesAndCursorAnew)
{
    Application->CreateForm(Form2);
    ShowDrawn(Form2);
    ASSERT_EQ(Form2->screen(), ScreenOfRatio(1));
    const QRect track(QPoint(100, 72), QSize(260, 36));
    EXPECT_LT(Mismatch(Drawn(Form2, 1), {0, 0}, DrawnAtRatio(QStringLiteral("drill-background.svg"), Form2->size(), 1),
                       track),
              MostMismatch);

    QScreen *second = ScreenOfRatio(Ratio);
    Form2->move(second->geometry().topLeft() + QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form2->screen() == second; }));
    const QRect pixels(track.topLeft() * Ratio, track.size() * Ratio);
    EXPECT_LT(
        Mismatch(Drawn(Form2), {0, 0}, DrawnAtRatio(QStringLiteral("drill-background.svg"), Form2->size()), pixels),
        MostMismatch);
    // The pencil over the answer box, at the screen's pixels and its own size.
    const QPixmap pencil = Form2->ui()->Edit1->cursor().pixmap();
    EXPECT_EQ(pencil.devicePixelRatio(), Ratio);
    EXPECT_EQ(pencil.size(), QSize(32, 32) * Ratio);
    delete std::exchange(Form2, nullptr);
}
