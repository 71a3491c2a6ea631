#include "platform/environment.h"

#include "platform/application.h"
#include "platform/sound.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <chrono>

namespace platform {

namespace {

void showBox(QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    // Owned by the window in front, so the box opens above it.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    if (!owner && Application)
        owner = Application->mainForm();
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    QFont font = QApplication::font();
    font.setPixelSize(15);
    box.setFont(font);
    box.exec();
}

} // namespace

void Environment::showMessage(const QString &caption, const QString &text)
{
    showBox(QMessageBox::NoIcon, caption, text);
}

void Environment::showError(const QString &caption, const QString &text)
{
    showBox(QMessageBox::Critical, caption, text);
}

void Environment::playSound(const QString &path)
{
    SoundPlayer::instance().play(path);
}

std::uint64_t Environment::clockTicks()
{
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

QDate Environment::today()
{
    return QDate::currentDate();
}

QLocale Environment::locale()
{
    return QLocale::system();
}

QString Environment::programFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace platform
