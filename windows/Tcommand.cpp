#include "windows/Tcommand.h"

#include "windows/base/Vcl.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

vcl::FormSlot<Tcommand> command;

namespace {

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

// A field display with nothing behind it: empty, and the operator cannot
// type into it.
QLineEdit* NewFieldEdit(QWidget* parent, const char* name, const QRect& at) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setGeometry(at);
    return edit;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, y, 75, 25);
    return button;
}

} // namespace

Tcommand::Tcommand(QWidget* parent) : vcl::ModalForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("command"));
    //: Window title: one entry of the list of named commands.
    setWindowTitle(tr("运行命令"));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 297, 113);

    //: The name of a command in the command list.
    Label1 = NewLabel(this, "Label1", tr("队列名"), 20, 24);
    DBText1 = new QLabel(this);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setGeometry(104, 24, 185, 17);

    //: The command text of the list entry, as sent to the drive.
    Label2 = NewLabel(this, "Label2", tr("队列"), 20, 56);
    DBEdit1 = NewFieldEdit(this, "DBEdit1", QRect(104, 52, 185, 21));

    //: The drive's command level that the command needs.
    Label3 = NewLabel(this, "Label3", tr("依从的水平"), 20, 88);
    DBEdit2 = NewFieldEdit(this, "DBEdit2", QRect(104, 84, 49, 21));

    OKBtn = NewButton(this, "OKBtn", tr("确定"), 150, 131);
    CancelBtn = NewButton(this, "CancelBtn", tr("取消"), 230, 131);
    SetDefaultButton(OKBtn);
    SetCancelButton(CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, [this] { vcl::Guard([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { CancelBtnClick(); }); });

    SetClientSize(313, 164);
}

void Tcommand::OKBtnClick() {
    done(QDialog::Accepted);
}

void Tcommand::CancelBtnClick() {
    done(QDialog::Rejected);
}
