#include "app/belvani.h"

#include <QIcon>

using namespace platform;

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    Application->Initialize();
    Application->setTitle(QStringLiteral("Sumbly"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.svg")));
    Application->CreateForm(Form1);
    return Application->Run();
}
