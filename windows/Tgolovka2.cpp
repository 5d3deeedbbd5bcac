#include "windows/Tgolovka2.h"

#include "app/TMainForm.h"
#include "commands/SetupCommands.h"
#include "windows/base/Vcl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tgolovka2* golovka2 = nullptr;

namespace {

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    return label;
}

} // namespace

Tgolovka2::Tgolovka2(QWidget* parent) : vcl::ModalForm(BorderIcons::CloseBox, parent) {
    setObjectName(QStringLiteral("golovka2"));
    setWindowTitle(QStringLiteral("定位磁头"));

    Label1 = NewLabel(this, "Label1", QStringLiteral("选择磁头和进入的磁道号"), {16, 10, 240, 20});
    Label2 = NewLabel(this, "Label2", QStringLiteral("它应置于"), {16, 32, 240, 20});

    Label3 = NewLabel(this, "Label3", QStringLiteral("磁头"), {16, 62, 60, 20});
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({"1", "2", "3", "4"});
    ComboBox1->setEditText(QStringLiteral("1"));
    ComboBox1->setGeometry(16, 84, 97, 24);

    Label4 = NewLabel(this, "Label4", QStringLiteral("磁道"), {128, 62, 60, 20});
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(128, 84, 121, 24);

    OKBtn = new QPushButton(QStringLiteral("确定"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(38, 124, 100, 27);
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(149, 124, 100, 27);
    SetDefaultButton(OKBtn);
    SetCancelButton(CancelBtn);

    // The OK button's result ends the dialog once its handler has run,
    // whatever became of the handler.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        vcl::Guard([this] { OKBtnClick(); });
        done(QDialog::Accepted);
    });
    connect(CancelBtn, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { CancelBtnClick(); }); });

    SetClientSize(265, 163);
}

void Tgolovka2::OKBtnClick() {
    const std::string head = vcl::ToBytes(ComboBox1->currentText());
    const std::string track = vcl::ToBytes(Edit1->text());
    if (MainForm->BComPort1.IsOpen()) {
        for (const std::string& write : commands::headPosition({head, track})) {
            MainForm->BComPort1.SendText(write);
        }
    }
}

void Tgolovka2::CancelBtnClick() {
    done(QDialog::Rejected);
}
