#pragma once
// The exam hall window.
#include "platform/controls.h"
#include "platform/form.h"

class TForm4 : public platform::TForm {
public:
    explicit TForm4(QWidget *parent = nullptr);

    void SpeedButton1Click(QObject *Sender);

private:
    platform::TSpeedButton *speedButton1_;
};

extern TForm4 *Form4;
