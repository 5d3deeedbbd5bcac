// One record of the command list: its name, command text and level. No list
// is stored anywhere, so the displays stay empty and read-only; the window
// sends nothing.
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/ModalForm.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class Tcommand : public vcl::ModalForm {
    Q_OBJECT
public:
    explicit Tcommand(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QLabel* Label1;
    QLabel* DBText1; // name
    QLabel* Label2;
    QLineEdit* DBEdit1; // command text
    QLabel* Label3;
    QLineEdit* DBEdit2;     // level
    QPushButton* OKBtn;     // default, closes with Accepted
    QPushButton* CancelBtn; // cancel, closes with Rejected

    void OKBtnClick();
    void CancelBtnClick();
};

extern vcl::FormSlot<Tcommand> command;
