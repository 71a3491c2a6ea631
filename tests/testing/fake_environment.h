#pragma once
// An environment that records what the program shows and plays, and answers
// with a fixed clock, date, locale and program folder.
#include "platform/environment.h"

#include <QStringList>
#include <functional>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

struct ShownBox {
    enum Kind { Message, Error } kind;
    QString caption;
    QString text;
};

class FakeEnvironment : public platform::Environment {
public:
    void showMessage(const QString &caption, const QString &text) override;
    void showError(const QString &caption, const QString &text) override;
    void playSound(const QString &path) override;
    void prepareSounds(const QString &folder) override { preparedSoundFolders.append(folder); }
    void prepareMessage(const QString &, const QString &text) override { preparedMessages.append(text); }
    std::uint64_t clockTicks() override { return ticks; }
    // The date; each reading moves it on to the next of nextDates, if any.
    QDate today() override
    {
        const QDate now = date;
        if (!nextDates.isEmpty())
            date = nextDates.takeFirst();
        return now;
    }
    QLocale locale() override { return userLocale; }
    QString programFolder() override { return folder; }

    QList<ShownBox> boxes;
    QStringList sounds;
    QStringList preparedSoundFolders;
    QStringList preparedMessages;
    // Events in the order they happened: "sound:PATH", "message:TEXT", "error:TEXT".
    QStringList events;
    // Runs while a box is "open", as the user would act before closing it.
    std::function<void(const ShownBox &)> whileBoxOpen;

    std::uint64_t ticks = 12345;
    QDate date{2008, 5, 12};
    QList<QDate> nextDates;
    QLocale userLocale{QLocale::C};
    QString folder;
};

// Installs a fresh FakeEnvironment for one test and puts the old one back.
class FakeEnvironmentScope {
public:
    FakeEnvironmentScope();
    ~FakeEnvironmentScope();
    FakeEnvironment &env() { return *env_; }

private:
    FakeEnvironment *env_;
    std::unique_ptr<platform::Environment> previous_;
};
