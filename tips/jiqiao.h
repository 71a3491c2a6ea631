#pragma once
// The tips bag window: the tips of the tips file as a numbered list, one tip
// in full, and adding a tip, which is saved to the file at once.
#include "platform/controls.h"
#include "platform/form.h"

#include <memory>

namespace Ui {
class TForm3;
}

namespace tips {
class TipLines;
}

class TForm3 : public platform::TForm {
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    Ui::TForm3 *ui() const { return ui_.get(); }
    // The pictures the window draws, to be rendered ahead of its opening.
    static QList<platform::PictureUse> Pictures();

    void FormCreate(QObject *Sender) override;
    void DrawAhead() override;
    // Every close, by the leave or by the desktop, keeps the leave's rule.
    void FormCloseQuery(QObject *Sender, bool &CanClose) override;
    // Rebuilds the tips list from the tip lines.
    void FillTipList();
    void ListView1Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void Memo2KeyPress(QObject *Sender, QChar &Key);
    void SpeedButton5Click(QObject *Sender);
    void SpeedButton6Click(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    void Label13Click(QObject *Sender);

private:
    void ShowTipLines(tips::TipLines lines);

    std::unique_ptr<Ui::TForm3> ui_;
    // The tip lines, each held once: ListBox1 shows them, and the tips list
    // reads them there.
    std::shared_ptr<const tips::TipLines> tipLines_;
};

extern TForm3 *Form3;

// The tips bag's state: one copy for the program, kept when a window closes.
namespace jiqiao {

struct State {
    // The tip line that "详解技巧" shows, counting from 0; -1 for an empty list.
    int TipIndex = 0;
};

extern State state;

} // namespace jiqiao
