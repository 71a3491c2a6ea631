#include "tips/jiqiao.h"

using namespace platform;

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent) : TForm(parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(792, 573);
    auto *leave = new TSpeedButton(this);
    leave->setGeometry(632, 488, 113, 33);
    leave->setText(QStringLiteral("谢谢，再见"));
    leave->OnClick = [this](QObject *) { Close(); };
}
