#include "platform/sound.h"

#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QThreadPool>

namespace platform {

namespace {

QString modulePath()
{
    const QString folder = ExecutableFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/libsumbly_sound");
}

} // namespace

SoundPlayer &SoundPlayer::instance()
{
    static SoundPlayer player;
    return player;
}

void SoundPlayer::resolve()
{
    if (loaded_)
        return;
    // The sound module lies beside the program; without it the program is silent.
    loaded_ = true;
    const QString path = modulePath();
    if (path.isEmpty()) {
        qWarning("No sound: the program's folder is unknown");
        return;
    }
    QLibrary module(path);
    playFunction_ = reinterpret_cast<PlayFunction>(module.resolve("sumbly_play_sound"));
    prepareFunction_ = reinterpret_cast<PrepareFunction>(module.resolve("sumbly_prepare_sounds"));
    if (!playFunction_)
        qWarning("No sound: %s", qUtf8Printable(module.errorString()));
}

void SoundPlayer::play(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return;
    resolve();
    if (playFunction_)
        playFunction_(path);
}

QStringList SoundFiles(const QString &folder)
{
    QStringList sounds;
    const QDir dir(folder);
    // The names are matched by hand: a name filter would bring in the
    // regular expression library for this one look.
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (name.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
            sounds.append(dir.filePath(name));
    }
    return sounds;
}

void SoundPlayer::prepare(const QString &folder)
{
    const QStringList sounds = SoundFiles(folder);
    // Loading the module and the sound server's client library takes a
    // while: another thread waits for it, and this one hands the module the
    // sounds when it is done.
    QThreadPool::globalInstance()->start([sounds] {
        if (const QString path = modulePath(); !path.isEmpty())
            QLibrary(path).load();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [sounds] {
                SoundPlayer &player = instance();
                player.resolve();
                if (player.prepareFunction_)
                    player.prepareFunction_(sounds);
            },
            Qt::QueuedConnection);
    });
}

} // namespace platform
