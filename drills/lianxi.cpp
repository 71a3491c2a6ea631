#include "drills/lianxi.h"

using namespace platform;

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent) : TForm(parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(792, 573);
    setCaption(QStringLiteral("口算练习篇"));
    setAutoFillBackground(true);

    speedButton1_ = new TSpeedButton(this);
    speedButton1_->setGeometry(584, 464, 161, 73);
    speedButton1_->setText(QStringLiteral("离开"));
    speedButton1_->OnClick = [this](QObject *s) { SpeedButton1Click(s); };

    panel2_ = new TPanel(this);
    panel2_->setGeometry(104, 56, 617, 401);
    panel2_->hide();
    speedButton17_ = new TSpeedButton(panel2_);
    speedButton17_->setGeometry(16, 328, 185, 65);
    speedButton17_->setText(QStringLiteral("继续练习"));
}

void TForm2::SpeedButton1Click(QObject *)
{
    Close();
}
