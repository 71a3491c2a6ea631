#include "platform/sound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace platform {

SoundPlayer &SoundPlayer::instance()
{
    static SoundPlayer player;
    return player;
}

void SoundPlayer::play(const QString &path)
{
    // The multimedia back end is loaded with the first sound, not at start-up.
    if (effect_) {
        effect_->stop();
        effect_->deleteLater();
        effect_ = nullptr;
    }
    if (!QFileInfo(path).isFile())
        return;
    // Owned by the application, so it goes before the multimedia library's
    // own caches at the end of the program.
    effect_ = new QSoundEffect(QCoreApplication::instance());
    effect_->setSource(QUrl::fromLocalFile(path));
    effect_->play(); // queued until loaded; nothing ever waits for the end
}

} // namespace platform
