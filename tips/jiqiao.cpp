#include "tips/jiqiao.h"

#include "tips/tipsfile.h"
#include "ui_jiqiao.h"

#include <QPointer>

using namespace platform;
using namespace jiqiao;

TForm3 *Form3 = nullptr;
jiqiao::State jiqiao::state;

namespace {

const QString TipsPath = QStringLiteral("database\\yd.qorv");
// The bytes of the file drawn ahead: more tips than the list first shows.
constexpr qsizetype FirstTipsBytes = 4096;

} // namespace

TForm3::TForm3(QWidget *parent)
    : TForm(parent), ui_(std::make_unique<Ui::TForm3>()), tipLines_(std::make_shared<const tips::TipLines>())
{
    ui_->setupUi(this);
    finishLayout();
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(792, 573);

    ui_->ListView1->OnClick = [this](QObject *s) { ListView1Click(s); };
    ui_->ListView1->OnDblClick = [this](QObject *s) { SpeedButton2Click(s); };
    ui_->SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    ui_->SpeedButton3->OnClick = [this](QObject *s) { SpeedButton3Click(s); };
    ui_->Memo2->OnKeyPress = [this](QObject *s, QChar &key) { Memo2KeyPress(s, key); };
    ui_->SpeedButton5->OnClick = [this](QObject *s) { SpeedButton5Click(s); };
    ui_->SpeedButton6->OnClick = [this](QObject *s) { SpeedButton6Click(s); };
    ui_->SpeedButton4->OnClick = [this](QObject *s) { SpeedButton4Click(s); };
    ui_->SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    ui_->Label13->OnClick = [this](QObject *s) { Label13Click(s); };
}

TForm3::~TForm3()
{
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::FormCreate(QObject *)
{
    state.TipIndex = 0;
    ShowTipLines(tips::ReadTipsFile(Application->programPath(TipsPath)));
    FillTipList();
}

// Drawn ahead with the first tips of the file as it is now, so that their
// glyphs are ready when the window opens; it opens with the file as it is
// then.
void TForm3::DrawAhead()
{
    ShowTipLines(tips::ReadTipsStart(Application->programPath(TipsPath), FirstTipsBytes));
    FillTipList();
    TForm::DrawAhead();
    ShowTipLines({});
    FillTipList();
}

// ListBox1 shows the tip lines; a line's text is decoded from its bytes
// whenever it is asked for.
void TForm3::ShowTipLines(tips::TipLines lines)
{
    tipLines_ = std::make_shared<const tips::TipLines>(std::move(lines));
    ui_->ListBox1->SetLines(int(tipLines_->size()), [lines = tipLines_](int index) { return lines->text(index); });
}

// Each row is made when the list shows it: its number, and the tip line.
void TForm3::FillTipList()
{
    const QPointer<TListBox> lines = ui_->ListBox1;
    ui_->ListView1->SetRows(lines->Count(), [lines](int row, int column) {
        if (!lines)
            return QString();
        return column == 0 ? QString::number(row + 1) : lines->Line(row);
    });
}

// A click below the last row picks the last tip.
void TForm3::ListView1Click(QObject *)
{
    const int selected = ui_->ListView1->ItemIndex();
    state.TipIndex = selected >= 0 ? selected : ui_->ListView1->Count() - 1;
}

// Shows the chosen tip in full.
void TForm3::SpeedButton2Click(QObject *)
{
    const int count = ui_->ListBox1->Count();
    if (count > 0 && state.TipIndex >= 0 && state.TipIndex < count)
        ui_->Memo1->setText(ui_->ListBox1->Line(state.TipIndex));
}

// Opens the add-tip panel with an empty input.
void TForm3::SpeedButton3Click(QObject *)
{
    ui_->Panel3->show();
    ui_->Memo2->Clear();
}

// A tip is one line: Enter types nothing.
void TForm3::Memo2KeyPress(QObject *, QChar &Key)
{
    if (Key == QChar(13))
        Key = QChar();
}

// Saves the input as a new tip at the end of the file as it is now: tips
// that another copy of the program saved since the opening stay, and show
// here too. The file is written first, so a failed save leaves the tips as
// they were and a later save adds the tip once. A file that is there but
// cannot be read is never written.
void TForm3::SpeedButton5Click(QObject *)
{
    const QString input = ui_->Memo2->text();
    if (input.isEmpty()) {
        ShowMessage(QStringLiteral("你还没有输入技巧内容，请输入！"));
        return;
    }
    ShowTipLines(tips::AddTip(Application->programPath(TipsPath), *tipLines_, tips::NewTip(input)));
    FillTipList();
    ShowMessage(QStringLiteral("保存完成！"));
    ui_->SpeedButton5->setEnabled(false);
}

// Another tip: an empty input that may be saved.
void TForm3::SpeedButton6Click(QObject *)
{
    ui_->Memo2->Clear();
    ui_->SpeedButton5->setEnabled(true);
}

// Back to the tips.
void TForm3::SpeedButton4Click(QObject *)
{
    ui_->SpeedButton5->setEnabled(true);
    ui_->Panel3->hide();
}

// Leaves, unless a tip is being added (the close query says so).
void TForm3::SpeedButton1Click(QObject *)
{
    Close();
}

void TForm3::FormCloseQuery(QObject *, bool &CanClose)
{
    if (!ui_->Panel3->isHidden()) {
        ShowMessage(QStringLiteral("正在添加技巧，注意保存！"));
        CanClose = false;
    }
}

void TForm3::Label13Click(QObject *)
{
    Application->Minimize();
}
