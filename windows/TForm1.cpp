#include "windows/TForm1.h"

#include "commands/SetupCommands.h"
#include "session/LineLink.h"
#include "windows/base/PlacedControls.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

vcl::FormSlot<TForm1> Form1;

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

TForm1::TForm1(QWidget* parent) : vcl::LinkedForm(BorderIcons::None, parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("开始工厂测试"));

    //: The number of the drive's built-in factory test to start.
    Label1 = vcl::NewLabel(this, "Label1", tr("输入工厂测试号"), QPoint(16, 16));

    Edit1 = new AutoSelectEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(16, 38, 193, 24);

    Button1 = vcl::NewButton(this, "Button1", tr("确定"), QRect(16, 76, 90, 27));
    Button2 = vcl::NewButton(this, "Button2", tr("取消"), QRect(119, 76, 90, 27));

    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);

    vcl::OnClick(Button1, [this] { Button1Click(); });
    vcl::OnClick(Button2, [this] { Button2Click(); });

    SetClientSize(225, 117);
}

void TForm1::Button1Click() {
    if (!LineOpen()) {
        done(QDialog::Accepted);
        return;
    }
    SendToDrive(commands::factoryTest(vcl::ToBytes(Edit1->text())));
    // A failed write keeps the dialog open with its number, for another try.
    Link()->AfterWrites([this] {
        Edit1->setText(QStringLiteral(" "));
        done(QDialog::Accepted);
    });
}

void TForm1::Button2Click() {
    done(QDialog::Rejected);
}
