#pragma once
// The application object: title, program folder, window factory, message
// loop, minimise and terminate, and the one place where a failed handler
// ends with the standard error message.
#include "platform/environment.h"
#include "platform/form.h"
#include "platform/lostwindows.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

class QTimer;

namespace platform {

using TNotifyEvent = std::function<void(QObject *Sender)>;

class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    // Fonts of the forms and the environment; call once before the first window.
    void Initialize();

    QString title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }

    Environment &environment() { return *environment_; }
    // Tests put their own environment in place; returns the one it replaces.
    std::unique_ptr<Environment> setEnvironment(std::unique_ptr<Environment> environment);

    QString programFolder();
    // The program folder joined with a relative path; "\" and "/" both separate
    // folders. Throws FileError when the program folder is unknown: a data
    // path is never taken from elsewhere.
    QString programPath(const QString &relative);

    // Creates a window; `ref` names it before its creation handler runs. The
    // first window created is the main window; later ones are its children.
    // A window of a class built ahead (PrepareForm) is taken in place of a
    // new one: it was never shown, and its creation handler runs now.
    template <class T>
    void CreateForm(T *&ref)
    {
        TForm *ready = takePreparedForm(typeid(T));
        T *form = ready ? static_cast<T *>(ready) : new T(parentForNewForm());
        ref = form;
        adopt(form, typeid(T));
    }

    // Builds a window of a class ahead, when the program is idle, for the
    // next CreateForm of the class: its layout loaded and laid out, its
    // controls polished and drawn once off the screen, so that its fonts,
    // glyphs and pictures are at hand when it first shows. Its creation
    // handler does not run until it is taken. Once a window of the class is
    // released, the next one is built.
    template <class T>
    void PrepareForm()
    {
        prepareForm(typeid(T), [](QWidget *parent) -> TForm * { return new T(parent); });
    }
    // Builds no more windows ahead and releases those waiting.
    void StopPreparingForms();
    // Whether a window of the class is built and waiting.
    template <class T>
    bool HasPreparedForm() const
    {
        const auto entry = prepared_.find(typeid(T));
        return entry != prepared_.end() && entry->second.ready;
    }

    TForm *mainForm() const { return mainForm_; }
    int Run();
    void Minimize();
    void Restore();
    void Terminate();

    // Runs one handler; a failure ends it with the standard error message,
    // Abort() silently. Tells whether the handler ran to its end.
    bool Dispatch(const std::function<void()> &handler);
    void HandleException(const std::exception &error);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    QWidget *parentForNewForm() const;
    void adopt(TForm *form, std::type_index type);

    // A class whose windows are built ahead, and its window waiting.
    struct PreparedForm {
        std::function<TForm *(QWidget *)> make;
        QPointer<TForm> ready;
    };
    void prepareForm(std::type_index type, std::function<TForm *(QWidget *)> make);
    void schedulePreparation(std::type_index type);
    void buildNextPreparedForm();
    TForm *takePreparedForm(std::type_index type);

    QString title_;
    std::unique_ptr<Environment> environment_;
    QPointer<TForm> mainForm_;
    QList<QPointer<TForm>> minimised_;
    LostWindowWatch lostWindows_;
    std::map<std::type_index, PreparedForm> prepared_;
    // The classes whose next window is due, in turn; one is built each time
    // the timer runs out.
    std::deque<std::type_index> preparing_;
    QTimer *preparingTimer_;
};

extern TApplication *Application;

// The text of the standard error message: a full stop is added when the
// last character sorts after ".".
QString ErrorMessageText(const QString &failure);

// The plain message box, captioned with the application title.
void ShowMessage(const QString &text);
// Draws that box off the screen ahead, so that it opens at once later.
void PrepareMessage(const QString &text);
// Seeds the program's random generator from the environment's fine-grained
// clock (its low 32 bits).
void Randomize();
// Plays a sound of the program folder ("Sound\dui.wav") and returns at once;
// without a program folder, nothing.
void PlayProgramSound(const QString &relativePath);
// Makes the sounds of a folder of the program folder ready to start at once,
// in the background; without a program folder, nothing.
void PrepareProgramSounds(const QString &relativeFolder);

// Runs an event handler if one is bound.
template <class... Args, class... Params>
void Fire(const std::function<void(Params...)> &handler, Args &&...args)
{
    if (handler)
        Application->Dispatch([&] { handler(std::forward<Args>(args)...); });
}

} // namespace platform
