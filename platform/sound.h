#pragma once
// Asynchronous WAV playback. One sound at a time: a new one stops the last.
// A missing or unplayable file is passed over silently.
#include <QString>
#include <QStringList>

namespace platform {

// The WAV files of a folder, in name order, whatever the case of ".wav".
QStringList SoundFiles(const QString &folder);

class SoundPlayer {
public:
    static SoundPlayer &instance();
    void play(const QString &path);
    // Loads the sound module on another thread, then has it connect to the
    // sound server and read the WAV files of a folder, so that the first
    // sound costs no more than the others.
    void prepare(const QString &folder);
    // Whether the sound module was found (known after the first sound).
    bool available() const { return playFunction_ != nullptr; }

private:
    using PlayFunction = void (*)(const QString &);
    using PrepareFunction = void (*)(const QStringList &);
    // Finds the module beside the program, once.
    void resolve();

    PlayFunction playFunction_ = nullptr;
    PrepareFunction prepareFunction_ = nullptr;
    bool loaded_ = false;
};

} // namespace platform
