#include "tips/jiqiao.h"

#include "tips/tipsfile.h"
#include "ui_jiqiao.h"

#include <charconv>

using namespace platform;
using namespace jiqiao;

TForm3 *Form3 = nullptr;
jiqiao::State jiqiao::state;

namespace {

const QString TipsPath = QStringLiteral("database\\yd.qorv");

// The tip lines keep the bytes they were read as, beside their text.
void AddTipLine(TListBox *lines, tips::TipLine line)
{
    lines->Add(std::move(line.text), QVariant(line.bytes));
}

// All lines of a read, shown in one step. The lines of the read are gone
// when it returns, before the tips list takes its share of the memory.
void AddTipLines(TListBox *lines, QList<tips::TipLine> read)
{
    lines->BeginUpdate();
    for (tips::TipLine &line : read)
        AddTipLine(lines, std::move(line));
    lines->EndUpdate();
}

QList<tips::TipLine> TipLines(const TListBox *lines)
{
    QList<tips::TipLine> all;
    all.reserve(lines->Count());
    for (int i = 0; i < lines->Count(); ++i)
        all.append({lines->Value(i).toByteArray(), lines->Line(i)});
    return all;
}

// The decimal text of a row number, without QString::number's detour
// through the locale: a long list has a million of them.
QString RowNumber(qsizetype number)
{
    char digits[24];
    const char *end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return QString::fromLatin1(digits, end - digits);
}

} // namespace

TForm3::TForm3(QWidget *parent) : TForm(parent), ui_(std::make_unique<Ui::TForm3>())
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
    AddTipLines(ui_->ListBox1, tips::ReadTipsFile(Application->programPath(TipsPath)));
    FillTipList();
}

void TForm3::FillTipList()
{
    TListView *list = ui_->ListView1;
    const QStringList lines = ui_->ListBox1->Lines();
    // One sub-item list serves every row; the list keeps only its text.
    QStringList tip(1);
    list->BeginUpdate();
    list->Clear();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        tip[0] = lines.at(i);
        list->Add(RowNumber(i + 1), tip);
    }
    list->EndUpdate();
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
    QList<tips::TipLine> written =
        tips::AddTip(Application->programPath(TipsPath), TipLines(ui_->ListBox1), tips::NewTip(input));
    ui_->ListBox1->Clear();
    AddTipLines(ui_->ListBox1, std::move(written));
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
