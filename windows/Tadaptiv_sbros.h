// Adaptive reset: one command at level 7 for all parameters or for the zone
// and head entered. The radio choice only enables the entries and, unlike
// the entries, carries over from one showing to the next.
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/LinkedForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Tadaptiv_sbros : public vcl::LinkedForm {
    Q_OBJECT
public:
    explicit Tadaptiv_sbros(QWidget* parent = nullptr);

    QGroupBox* RadioGroup1;     // only a frame; the choices belong to the window
    QRadioButton* RadioButton1; // "重置所有参数"
    QRadioButton* RadioButton2; // "选择较轻选项"
    QGroupBox* GroupBox1;
    QLabel* label1;
    QLineEdit* Edit1; // zone
    QLabel* Label2;
    QLineEdit* Edit2; // head
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    void RadioButton1Click();
    void RadioButton2Click();
    // Writes the reset; the button then closes the window, also after a
    // failed write.
    void OKBtnClick();
    void CancelBtnClick();

protected:
    void FormShow() override;

private:
    void EnableEntries(bool enabled);
};

extern vcl::FormSlot<Tadaptiv_sbros> adaptiv_sbros;
