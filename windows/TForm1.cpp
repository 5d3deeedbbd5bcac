#include "windows/TForm1.h"

#include "app/TMainForm.h"
#include "commands/SetupCommands.h"
#include "windows/base/Vcl.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm1* Form1 = nullptr;

namespace {

class AutoSelectEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        // Entering the edit selects it; a click places the caret instead, and
        // the window or a context menu coming back leaves the selection be.
        switch (event->reason()) {
        case Qt::MouseFocusReason:
        case Qt::PopupFocusReason:
        case Qt::ActiveWindowFocusReason:
            break;
        default:
            selectAll();
        }
    }
};

} // namespace

TForm1::TForm1(QWidget* parent) : vcl::ModalForm(BorderIcons::None, parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("开始工厂测试"));

    Label1 = new QLabel(QStringLiteral("输入工厂测试号"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 14, 193, 20);

    Edit1 = new AutoSelectEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(16, 38, 193, 24);

    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(16, 76, 90, 27);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(119, 76, 90, 27);

    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);

    connect(Button1, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { Button2Click(); }); });

    SetClientSize(225, 117);
}

void TForm1::Button1Click() {
    if (MainForm->BComPort1.IsOpen()) {
        for (const std::string& write : commands::factoryTest(vcl::ToBytes(Edit1->text()))) {
            MainForm->BComPort1.SendText(write);
        }
        Edit1->setText(QStringLiteral(" "));
    }
    done(QDialog::Accepted);
}

void TForm1::Button2Click() {
    done(QDialog::Rejected);
}
