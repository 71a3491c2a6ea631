#include "platform/sound.h"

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
    // The multimedia back end is loaded on the first sound, not at start-up.
    if (effect_) {
        effect_->stop();
        effect_->deleteLater();
        effect_ = nullptr;
    }
    if (!QFileInfo(path).isFile())
        return;
    effect_ = new QSoundEffect(this);
    effect_->setSource(QUrl::fromLocalFile(path));
    effect_->play(); // queued until loaded; nothing ever waits for the end
}

} // namespace platform
