// The free level change dialog: "/" and the operator's text, one write with
// no CR. Nothing shows it; it exists with the others. The text persists
// between showings.
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/LinkedForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class Tuserlevel : public vcl::LinkedForm {
    Q_OBJECT
public:
    explicit Tuserlevel(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QPushButton* OKBtn;     // default button; ends the dialog with OK
    QPushButton* CancelBtn; // "放弃": cancel button; ends it with Cancel

    // While connected, writes "/" + Edit1. The OK button ends the dialog
    // afterwards even when the write fails.
    void OKBtnClick();
    void CancelBtnClick();
};

extern vcl::FormSlot<Tuserlevel> userlevel;
