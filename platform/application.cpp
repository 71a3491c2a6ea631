#include "platform/application.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/form.h"
#include "platform/memory.h"
#include "platform/random.h"

#include <QFont>
#include <QLibraryInfo>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace platform {

TApplication *Application = nullptr;

namespace {

// The typefaces that the forms name, mapped to the faces of this system.
void mapFormFonts()
{
    // Latin letters and digits as narrow as the forms were laid out for
    // (the exam's questions fill their labels), Chinese from the CJK face.
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans CJK SC"),
                           QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")};
    // The serif face's digits first: its lines are about as high as the
    // forms' layouts expect, where the CJK serif faces' are a third higher.
    const QStringList serif{QStringLiteral("Liberation Serif"), QStringLiteral("Noto Serif CJK SC"),
                            QStringLiteral("AR PL UMing CN")};
    const QStringList kai{QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC"),
                          QStringLiteral("Noto Sans CJK SC")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("宋体"), serif);
    QFont::insertSubstitutions(QStringLiteral("隶书"), kai);
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), kai);
}

// Qt's own texts in Chinese: the standard buttons, the text boxes' menus,
// the system's reasons for a failed file.
void loadQtTexts(QCoreApplication *app)
{
    auto *translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv), environment_(std::make_unique<Environment>())
{
    Application = this;
    // A window destroyed by another program is closed as from the desktop;
    // only the X server's events concern the watch.
    installNativeEventFilter(&lostWindows_);
    preparingTimer_ = new QTimer(this);
    preparingTimer_->setSingleShot(true);
    preparingTimer_->setInterval(0);
    connect(preparingTimer_, &QTimer::timeout, this, &TApplication::buildNextPreparedForm);
    // Before anything can show.
    loadQtTexts(this);
}

TApplication::~TApplication()
{
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    mapFormFonts();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    font.setPixelSize(13);
    QToolTip::setFont(font);
}

std::unique_ptr<Environment> TApplication::setEnvironment(std::unique_ptr<Environment> environment)
{
    std::swap(environment_, environment);
    return environment;
}

QString TApplication::programFolder()
{
    return environment_->programFolder();
}

QString TApplication::programPath(const QString &relative)
{
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString folder = programFolder();
    if (folder.isEmpty())
        throw OpenError(path, QStringLiteral("找不到程序所在的文件夹"));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + path;
}

QWidget *TApplication::parentForNewForm() const
{
    return mainForm_.data();
}

void TApplication::adopt(TForm *form, std::type_index type)
{
    if (!mainForm_)
        mainForm_ = form;
    // The next window of a class built ahead is built once this one is gone.
    if (prepared_.count(type))
        connect(form, &QObject::destroyed, this, [this, type] { schedulePreparation(type); });
    form->DoCreate();
}

namespace {

// Does for a window what its first showing does but show it and run its
// handlers: polishes its controls and draws it once off the screen. It asks
// for no native window ahead: a window given one before it shows opens
// without the focus on its first control.
void WarmUp(TForm *form)
{
    form->ensurePolished();
    form->DrawAhead();
}

} // namespace

void TApplication::prepareForm(std::type_index type, std::function<TForm *(QWidget *)> make)
{
    prepared_[type].make = std::move(make);
    schedulePreparation(type);
}

void TApplication::schedulePreparation(std::type_index type)
{
    const auto found = prepared_.find(type);
    if (found == prepared_.end())
        return;
    if (found->second.ready || std::find(preparing_.begin(), preparing_.end(), type) != preparing_.end())
        return;
    preparing_.push_back(type);
    if (!preparingTimer_->isActive())
        preparingTimer_->start();
}

void TApplication::buildNextPreparedForm()
{
    if (preparing_.empty())
        return;
    const std::type_index type = preparing_.front();
    preparing_.pop_front();
    PreparedForm &entry = prepared_.at(type);
    if (!entry.ready && mainForm_) {
        // Drawing leaves free memory behind, and font pages that the glyphs
        // drawn no longer need: the system takes them back before each
        // window and after the last, so that they never pile up.
        ReturnUnusedMemory();
        TForm *form = entry.make(mainForm_);
        WarmUp(form);
        entry.ready = form;
    }
    // One window at a time, with the events that came meanwhile handled in
    // between, so that the program keeps answering.
    if (!preparing_.empty()) {
        preparingTimer_->start();
        return;
    }
    ReturnUnusedMemory();
}

void TApplication::StopPreparingForms()
{
    preparing_.clear();
    preparingTimer_->stop();
    for (auto &[type, entry] : std::exchange(prepared_, {}))
        delete entry.ready.data();
}

TForm *TApplication::takePreparedForm(std::type_index type)
{
    const auto entry = prepared_.find(type);
    if (entry == prepared_.end())
        return nullptr;
    return std::exchange(entry->second.ready, nullptr);
}

int TApplication::Run()
{
    if (!mainForm_)
        return 0;
    mainForm_->show();
    return exec();
}

void TApplication::Minimize()
{
    minimised_.clear();
    for (QWidget *w : topLevelWidgets()) {
        auto *form = dynamic_cast<TForm *>(w);
        if (form && form->isVisible())
            minimised_.append(form);
    }
    for (const QPointer<TForm> &form : std::as_const(minimised_))
        form->showMinimized();
}

void TApplication::Restore()
{
    if (minimised_.isEmpty())
        return;
    const QList<QPointer<TForm>> forms = std::exchange(minimised_, {});
    for (const QPointer<TForm> &form : forms) {
        if (form && (form->windowState() & Qt::WindowMinimized))
            form->showNormal();
    }
}

void TApplication::Terminate()
{
    // Ends every running loop, the modal ones included.
    StopPreparingForms();
    exit(0);
}

bool TApplication::Dispatch(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &error) {
        HandleException(error);
        return false;
    }
}

void TApplication::HandleException(const std::exception &error)
{
    const auto *own = dynamic_cast<const Exception *>(&error);
    const QString text = own ? own->message() : QString::fromUtf8(error.what());
    // A message box lives on the window thread only. Qt's own threads (the
    // sound loader's, for one) pass through notify() too: there the failure
    // is logged and the thread goes on.
    if (QThread::currentThread() != thread()) {
        qWarning("%s", qUtf8Printable(ErrorMessageText(text)));
        return;
    }
    const OnTopWindowsLowered lowered;
    environment_->showError(title_, ErrorMessageText(text));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // Handlers run through Dispatch; this is the last guard of the loop.
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort &) {
        return true;
    } catch (const std::exception &error) {
        HandleException(error);
        return true;
    }
}

QString ErrorMessageText(const QString &failure)
{
    if (!failure.isEmpty() && failure.back() > QLatin1Char('.'))
        return failure + QLatin1Char('.');
    return failure;
}

void ShowMessage(const QString &text)
{
    const OnTopWindowsLowered lowered;
    Application->environment().showMessage(Application->title(), text);
}

void PrepareMessage(const QString &text)
{
    Application->environment().prepareMessage(Application->title(), text);
}

void Randomize()
{
    SetRandSeed(static_cast<std::uint32_t>(Application->environment().clockTicks()));
}

void PlayProgramSound(const QString &relativePath)
{
    if (Application->programFolder().isEmpty())
        return;
    Application->environment().playSound(Application->programPath(relativePath));
}

void PrepareProgramSounds(const QString &relativeFolder)
{
    if (Application->programFolder().isEmpty())
        return;
    Application->environment().prepareSounds(Application->programPath(relativeFolder));
}

} // namespace platform
