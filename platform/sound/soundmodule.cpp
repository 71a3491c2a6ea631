// The sound module: plays WAV files with Qt Multimedia. The program loads it
// after its first window is drawn, or with its first sound, so the multimedia
// libraries cost nothing at start-up.
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSoundEffect>
#include <QStringList>
#include <QUrl>

namespace {

QPointer<QSoundEffect> playing;
// Sounds opened ahead, by path; they live as long as the program.
QHash<QString, QSoundEffect *> opened;

// Owned by the application, so it goes before the multimedia library's own
// caches at the end of the program.
QSoundEffect *openSound(const QString &path)
{
    auto *effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(QUrl::fromLocalFile(path));
    return effect;
}

} // namespace

// Opens the sound device and loads the sounds, which then start at once.
extern "C" Q_DECL_EXPORT void sumbly_prepare_sounds(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (!opened.contains(path))
            opened.insert(path, openSound(path));
    }
}

extern "C" Q_DECL_EXPORT void sumbly_play_sound(const QString &path)
{
    if (playing) {
        playing->stop();
        if (!opened.values().contains(playing.data()))
            playing->deleteLater();
        playing = nullptr;
    }
    playing = opened.value(path);
    if (!playing)
        playing = openSound(path);
    playing->play(); // queued until loaded; nothing ever waits for the end
}
