// The sound module: plays WAV files with Qt Multimedia. The program loads it
// with its first sound, so the multimedia libraries cost nothing at start-up.
#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {

QPointer<QSoundEffect> playing;

} // namespace

extern "C" Q_DECL_EXPORT void sumbly_play_sound(const QString &path)
{
    if (playing) {
        playing->stop();
        playing->deleteLater();
        playing = nullptr;
    }
    // Owned by the application, so it goes before the multimedia library's
    // own caches at the end of the program.
    playing = new QSoundEffect(QCoreApplication::instance());
    playing->setSource(QUrl::fromLocalFile(path));
    playing->play(); // queued until loaded; nothing ever waits for the end
}
