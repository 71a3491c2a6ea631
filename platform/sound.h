#pragma once
// Asynchronous WAV playback. One sound at a time: a new one stops the last.
// A missing or unplayable file is passed over silently.
#include <QPointer>
#include <QString>

class QSoundEffect;

namespace platform {

class SoundPlayer {
public:
    static SoundPlayer &instance();
    void play(const QString &path);

private:
    QPointer<QSoundEffect> effect_;
};

} // namespace platform
