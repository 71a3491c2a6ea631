#pragma once
// Asynchronous WAV playback. One sound at a time: a new one stops the last.
// A missing or unplayable file is passed over silently.
#include <QString>

namespace platform {

class SoundPlayer {
public:
    static SoundPlayer &instance();
    void play(const QString &path);
    // Whether the sound module was found (known after the first sound).
    bool available() const { return playFunction_ != nullptr; }

private:
    using PlayFunction = void (*)(const QString &);
    PlayFunction playFunction_ = nullptr;
    bool loaded_ = false;
};

} // namespace platform
