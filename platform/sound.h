#pragma once
// Asynchronous WAV playback. One sound at a time: a new one stops the last.
// A missing or unplayable file is passed over silently.
#include <QObject>
#include <QString>

class QSoundEffect;

namespace platform {

class SoundPlayer : public QObject {
public:
    static SoundPlayer &instance();
    void play(const QString &path);

private:
    QSoundEffect *effect_ = nullptr;
};

} // namespace platform
