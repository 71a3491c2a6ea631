#pragma once
// The tips bag window.
#include "platform/controls.h"
#include "platform/form.h"

class TForm3 : public platform::TForm {
public:
    explicit TForm3(QWidget *parent = nullptr);
};

extern TForm3 *Form3;
