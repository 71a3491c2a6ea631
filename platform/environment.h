#pragma once
// What the program asks of the desktop and the machine. Tests put their own
// in place, so that they see what was shown and played and no box blocks.
#include <QDate>
#include <QLocale>
#include <QString>
#include <cstdint>

class QWidget;

namespace platform {

class Environment {
public:
    virtual ~Environment() = default;

    // Plain message: the text, one OK button, no icon; returns when closed.
    virtual void showMessage(const QString &caption, const QString &text);
    // Standard error message: error icon, one OK button.
    virtual void showError(const QString &caption, const QString &text);
    // Draws a plain message off the screen, so that its first showing finds
    // its fonts, glyphs and controls ready.
    virtual void prepareMessage(const QString &caption, const QString &text);
    // Starts a WAV file and returns at once.
    virtual void playSound(const QString &path);
    // Makes the WAV files of a folder ready to start at once, in the
    // background; returns at once.
    virtual void prepareSounds(const QString &folder);
    // A fine-grained clock, for seeding the random generator.
    virtual std::uint64_t clockTicks();
    virtual QDate today();
    virtual QLocale locale();
    // The folder that holds the executable, as a path for the file functions
    // (ExecutableFolder); empty when it cannot be found.
    virtual QString programFolder();
};

} // namespace platform
