#pragma once
// The drill window: practice and competition.
#include "platform/controls.h"
#include "platform/form.h"

class TForm2 : public platform::TForm {
public:
    explicit TForm2(QWidget *parent = nullptr);

    platform::TSpeedButton *SpeedButton1() const { return speedButton1_; }
    platform::TSpeedButton *SpeedButton17() const { return speedButton17_; }

    void SpeedButton1Click(QObject *Sender);

private:
    platform::TPanel *panel2_;
    platform::TSpeedButton *speedButton1_;
    platform::TSpeedButton *speedButton17_;
};

extern TForm2 *Form2;
