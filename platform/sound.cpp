#include "platform/sound.h"

#include "platform/programfolder.h"

#include <QFileInfo>
#include <QLibrary>

namespace platform {

SoundPlayer &SoundPlayer::instance()
{
    static SoundPlayer player;
    return player;
}

void SoundPlayer::play(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return;
    if (!loaded_) {
        // The sound module lies beside the program; without it the program is silent.
        loaded_ = true;
        const QString folder = ExecutableFolder();
        if (folder.isEmpty()) {
            qWarning("No sound: the program's folder is unknown");
        } else {
            QLibrary module(folder + QStringLiteral("/libsumbly_sound"));
            playFunction_ = reinterpret_cast<PlayFunction>(module.resolve("sumbly_play_sound"));
            if (!playFunction_)
                qWarning("No sound: %s", qUtf8Printable(module.errorString()));
        }
    }
    if (playFunction_)
        playFunction_(path);
}

} // namespace platform
