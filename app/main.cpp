#include "app/belvani.h"
#include "platform/controls.h"

#include <QScreen>

using namespace platform;

int main(int argc, char *argv[])
{
    // Small updates of the running dog go to the X server as they are,
    // without a shared-memory round trip each.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // Qt's own event loop wakes less often for the dog's timer than GLib's.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    TApplication app(argc, argv);
    // The menu's pictures are rendered on another thread while it is built.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        PreparePictures(TForm1::Pictures(), screen->devicePixelRatio());
    Application->Initialize();
    Application->setTitle(QStringLiteral("Sumbly"));
    Application->CreateForm(Form1);
    return Application->Run();
}
