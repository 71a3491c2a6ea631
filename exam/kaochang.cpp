#include "exam/kaochang.h"

using namespace platform;

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent) : TForm(parent)
{
    setWindowFlags(windowType() | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("考场"));
    resize(792, 573);

    speedButton1_ = new TSpeedButton(this);
    speedButton1_->setGeometry(715, 524, 69, 33);
    speedButton1_->setText(QStringLiteral("退出"));
    speedButton1_->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
}

void TForm4::SpeedButton1Click(QObject *)
{
    Close();
}
