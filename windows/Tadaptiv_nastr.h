// Change of one adaptive parameter at level 7. Every showing starts from
// head "0" and three empty entries.
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/LinkedForm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tadaptiv_nastr : public vcl::LinkedForm {
    Q_OBJECT
public:
    explicit Tadaptiv_nastr(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QComboBox* ComboBox1; // head: "0".."3" or any typed text
    QLabel* Label2;
    QLineEdit* Edit1; // zone
    QLabel* Label3;
    QLineEdit* Edit2; // edit option
    QLabel* Label4;
    QLineEdit* Edit3; // value
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // Writes the change; the button then closes the window, also after a
    // failed write.
    void OKBtnClick();
    void CancelBtnClick();

protected:
    void FormShow() override;
};

extern vcl::FormSlot<Tadaptiv_nastr> adaptiv_nastr;
