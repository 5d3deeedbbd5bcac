// The physical head selection dialog: "/2" and "H" with the head of the
// checked radio button, no CR. The head sent follows the button, not its
// caption (RadioButton2 reads "№3 磁头" and sends "2"). The choice persists
// between showings.
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/LinkedForm.h"

class QFrame;
class QPushButton;
class QRadioButton;

class TGolovka : public vcl::LinkedForm {
    Q_OBJECT
public:
    explicit TGolovka(QWidget* parent = nullptr);

    QFrame* Bevel1;
    // Children of the window itself, so one choice among all four.
    QRadioButton* RadioButton1; // "№1 磁头", left top
    QRadioButton* RadioButton2; // "№3 磁头", right top
    QRadioButton* RadioButton3; // "№2 磁头", left bottom
    QRadioButton* RadioButton4; // "№4 磁头", right bottom
    QPushButton* OKBtn;         // default button; ends the dialog with OK
    QPushButton* CancelBtn;     // cancel button; ends it with Cancel

    // While connected, writes the selection. The OK button ends the dialog
    // afterwards even when a write fails.
    void OKBtnClick();
    void CancelBtnClick();
};

extern vcl::FormSlot<TGolovka> Golovka;
