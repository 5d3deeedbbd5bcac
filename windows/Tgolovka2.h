// The head positioning dialog: "/2", then "S" + track + "," + head, neither
// with CR. Nothing shows it; it exists with the others. Head and track
// persist between showings.
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/LinkedForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tgolovka2 : public vcl::LinkedForm {
    Q_OBJECT
public:
    explicit Tgolovka2(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QComboBox* ComboBox1; // head: editable, items "1".."4"
    QLabel* Label4;
    QLineEdit* Edit1;       // track
    QPushButton* OKBtn;     // default button; ends the dialog with OK
    QPushButton* CancelBtn; // cancel button; ends it with Cancel

    // While connected, writes the position as typed. The OK button ends the
    // dialog afterwards even when a write fails.
    void OKBtnClick();
    void CancelBtnClick();
};

extern vcl::FormSlot<Tgolovka2> golovka2;
