// The drive type dialog: the number of heads in the drive, sent as "/T" and
// "YE0".."YE3" CR. It makes no connected test: its menu is enabled only while
// connected. No title-bar buttons; the choice persists between showings.
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/LinkedForm.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

class Tgolovki : public vcl::LinkedForm {
    Q_OBJECT
public:
    explicit Tgolovki(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1; // "一个", left top
    QRadioButton* RadioButton2; // "两个", left bottom
    QRadioButton* RadioButton3; // "三个", right top
    QRadioButton* RadioButton4; // "四个", right bottom
    QPushButton* OKBtn;         // default button; ends the dialog with OK
    QPushButton* CancelBtn;     // cancel button; ends it with Cancel

    // Writes the choice; the OK button ends the dialog afterwards even when
    // a write fails.
    void OKBtnClick();
    void CancelBtnClick();
};

extern vcl::FormSlot<Tgolovki> golovki;
