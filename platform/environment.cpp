/*
 * The desktop as the program normally meets it. Message boxes go to MessageBox, owned by the
 * window in front; sounds go to the shared SoundPlayer. Clock, date, locale and folder come from
 * std::chrono, QDate, QLocale and ExecutableFolder.
 */
#include "platform/environment.h"

#include "platform/application.h"
#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "platform/sound.h"

#include <QCoreApplication>
#include <chrono>

namespace platform {

namespace {

void showBox(MessageBox::Kind kind, const QString &caption, const QString &text)
{
    // Owned by the window in front, so the box opens above it.
    QWidget *owner = QApplication::activeModalWidget();
    // Falls back from the modal window to the active window, then to the main form; with none of
    // these, the box has no owner.
    if (!owner)
        owner = QApplication::activeWindow();
    if (!owner && Application)
        owner = Application->mainForm();
    MessageBox box(kind, caption, text, owner);
    box.exec();
}

} // namespace

void Environment::showMessage(const QString &caption, const QString &text)
{
    showBox(MessageBox::Message, caption, text);
}

void Environment::showError(const QString &caption, const QString &text)
{
    showBox(MessageBox::Error, caption, text);
}

void Environment::prepareMessage(const QString &caption, const QString &text)
{
    // Not shown, so it needs no window in front: the main form, when there is one, owns it.
    MessageBox box(MessageBox::Message, caption, text, Application ? Application->mainForm() : nullptr);
    box.drawOffScreen();
}

void Environment::playSound(const QString &path)
{
    SoundPlayer::instance().play(path);
}

void Environment::prepareSounds(const QString &folder)
{
    SoundPlayer::instance().prepare(folder);
}

std::uint64_t Environment::clockTicks()
{
    // Ticks of the steady clock since its own epoch; their unit depends on the library.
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
    return ExecutableFolder();
}

} // namespace platform
