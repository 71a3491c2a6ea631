/*
 * Records each box and sound the program asks for, both in its own list and in one shared event
 * list that keeps their order, and lets a test act while a box counts as open. The scope installs
 * a fresh fake in the application and puts the previous environment back when it ends.
 */
#include "fake_environment.h"

#include "platform/application.h"

void FakeEnvironment::showMessage(const QString &caption, const QString &text)
{
    boxes.append({ShownBox::Message, caption, text});
    events.append(QStringLiteral("message:") + text);
    // The handler runs after the box is appended, so it already finds the box in boxes and its
    // event in events.
    if (whileBoxOpen)
        whileBoxOpen(boxes.back());
}

void FakeEnvironment::showError(const QString &caption, const QString &text)
{
    boxes.append({ShownBox::Error, caption, text});
    events.append(QStringLiteral("error:") + text);
    if (whileBoxOpen)
        whileBoxOpen(boxes.back());
}

void FakeEnvironment::playSound(const QString &path)
{
    sounds.append(path);
    events.append(QStringLiteral("sound:") + path);
}

FakeEnvironmentScope::FakeEnvironmentScope()
{
    auto env = std::make_unique<FakeEnvironment>();
    env_ = env.get();
    previous_ = platform::Application->setEnvironment(std::move(env));
}

FakeEnvironmentScope::~FakeEnvironmentScope()
{
    // Windows built ahead by one test are not another's.
    platform::Application->StopPreparingForms();
    platform::Application->setEnvironment(std::move(previous_));
}
