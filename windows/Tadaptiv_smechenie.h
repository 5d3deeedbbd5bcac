// Offset measurement at level 7. Nothing here is reset between showings:
// the window shows the last entries and choice.
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/LinkedForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Tadaptiv_smechenie : public vcl::LinkedForm {
    Q_OBJECT
public:
    explicit Tadaptiv_smechenie(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1; // head
    QLabel* Label2;
    QLineEdit* Edit2;           // zone
    QRadioButton* RadioButton1; // from the zone's start
    QRadioButton* RadioButton2; // from the zone's end
    QLabel* Label3;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // Writes the measurement; the button then closes the window, also after
    // a failed write.
    void OKBtnClick();
    void CancelBtnClick();
};

extern vcl::FormSlot<Tadaptiv_smechenie> adaptiv_smechenie;
